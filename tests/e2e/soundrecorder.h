#ifndef SOUNDRECORDER_H
#define SOUNDRECORDER_H

#include <QByteArray>
#include <QProcess>

// Records, from construction on, what the PulseAudio source named in PULSE_SINK_MONITOR
// hears: 16-bit stereo at 44.1 kHz. Time is counted in frames (one sample per channel),
// so a busy machine cannot stretch it.
class SoundRecorder
{
public:
    static constexpr int rate = 44100;
    static constexpr int loud = 1000; // well above the null sink's silence, which is 0

    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    // Waits until `count` frames have come in, at most `count` frames' time and
    // `slack` milliseconds more; the frames there are by then.
    qint64 waitForFrames(qint64 count, int slack = 15000);
    // The frames that have come in so far.
    qint64 frames();
    // The first frame from `from` on in which a channel is louder than `loud`, waiting up
    // to `msecs` for it to come in; -1 if none did.
    qint64 firstLoudFrame(qint64 from, int msecs);
    // The largest magnitude of any sample in the frames [from, to) that have come in.
    int peak(qint64 from, qint64 to) const;

private:
    void readFor(int msecs);
    qint16 sample(qint64 index) const;

    QProcess parec;
    QByteArray data;
};

#endif // SOUNDRECORDER_H
