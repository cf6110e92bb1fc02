#ifndef RANDOMTEXT_H
#define RANDOMTEXT_H

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

// Random input for the hostile-input tests, drawn from a seeded generator so that a
// failing case comes back on the next run.
class RandomText
{
public:
    explicit RandomText(quint32 seed) : random(seed) {}

    int number(int lowest, int highest) { return int(random.bounded(lowest, highest + 1)); }
    bool chance(int percent) { return number(1, 100) <= percent; }
    template<typename T>
    const T &pick(const QList<T> &choices) { return choices.at(number(0, choices.size() - 1)); }

    // Any bytes but NUL, valid UTF-8 or not.
    QByteArray bytes(int length);
    // Code points from all planes (control characters, combining marks, right-to-left
    // text, noncharacters, emoji...), UTF-8 encoded; no NUL.
    QByteArray unicode(int characters);
    QByteArray digits(int length);
    QByteArray hexDigits(int length);

private:
    QRandomGenerator random;
};

#endif // RANDOMTEXT_H
