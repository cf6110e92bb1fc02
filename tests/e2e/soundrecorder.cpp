/*
 * Runs parec as a child process and collects its raw output in a byte buffer, which the queries
 * read as interleaved little-endian 16-bit stereo samples. Each query first pulls in what the pipe
 * holds, so counts and searches see the audio up to the moment of the call. Deadlines only bound
 * the waits; positions are counted in frames received.
 */
#include "e2e/soundrecorder.h"

#include "e2e/saverprocess.h"

#include <QDeadlineTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

// Two channels of two bytes each. A count divides the buffer by this and rounds down, so 4410
// bytes make 1102 frames, and the last two bytes wait for the next read.
static constexpr int frameBytes = 4;

SoundRecorder::SoundRecorder()
{
    SaverProcess::startTool(parec, QStringLiteral("parec"),
                            {QStringLiteral("-d"), qEnvironmentVariable("PULSE_SINK_MONITOR"),
                             QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                             QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                             QStringLiteral("--latency-msec=50")});
    // The result is not checked; readFor asks for the process state before it waits.
    parec.waitForStarted(10000);
}

SoundRecorder::~SoundRecorder()
{
    parec.terminate();
    // Five seconds for parec to end after terminate, then a kill.
    if (!parec.waitForFinished(5000))
        parec.kill();
}

// Drains the pipe as it fills, or parec would stall and the server drop what it hears.
void SoundRecorder::readFor(int msecs)
{
    if (parec.state() == QProcess::Running)
        parec.waitForReadyRead(msecs);
    data += parec.readAllStandardOutput();
}

qint64 SoundRecorder::frames()
{
    readFor(0);
    return data.size() / frameBytes;
}

qint64 SoundRecorder::waitForFrames(qint64 count, int slack)
{
    // The first recording on a fresh server takes a while to begin.
    QDeadlineTimer deadline(count * 1000 / rate + slack);
    while (frames() < count && !deadline.hasExpired() && parec.state() == QProcess::Running)
        readFor(100);
    return frames();
}

qint16 SoundRecorder::sample(qint64 index) const
{
    // index counts samples, not frames: sample 2n is the first channel of frame n and 2n + 1 is
    // the second.
    return qFromLittleEndian<qint16>(data.constData() + 2 * index);
}

qint64 SoundRecorder::firstLoudFrame(qint64 from, int msecs)
{
    QDeadlineTimer deadline(msecs);
    // The index survives each read, so every sample is looked at once across the loop.
    qint64 index = 2 * from;
    do {
        readFor(100);
        // end covers whole frames only, so a half-received frame waits for its remaining bytes.
        for (const qint64 end = data.size() / frameBytes * 2; index < end; ++index) {
            if (std::abs(int(sample(index))) > loud)
                return index / 2;
        }
    } while (!deadline.hasExpired() && parec.state() == QProcess::Running);
    return -1;
}

int SoundRecorder::peak(qint64 from, qint64 to) const
{
    int loudest = 0;
    // Ranges past the received audio are cut short; from at or past to gives 0.
    const qint64 end = 2 * std::min<qint64>(to, data.size() / frameBytes);
    for (qint64 index = 2 * from; index < end; ++index)
        loudest = std::max(loudest, std::abs(int(sample(index))));
    return loudest;
}
