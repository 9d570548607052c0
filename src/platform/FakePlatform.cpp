#include "platform/FakePlatform.h"

#include "platform/LocalFile.h"

#include <QBuffer>

#include <stdexcept>

quint64 FakePlatform::elapsedNow() {
    // A test may move `now` by hand; count how far it moved since last seen.
    elapsed += quint32(now - seen);
    seen = now;
    return elapsed;
}

void FakePlatform::at(quint32 tick, std::function<void()> action) {
    const quint64 key = elapsedNow() + quint32(tick - now);
    actions.emplace(key, std::move(action));
}

bool FakePlatform::runDueAction() {
    if (actions.empty() || actions.begin()->first > elapsedNow())
        return false;
    // Taken out before it runs: an action that pumps again (a nested run)
    // must not meet itself.
    auto action = std::move(actions.begin()->second);
    actions.erase(actions.begin());
    action();
    return true;
}

void FakePlatform::pumpEvents(qint64 maxWaitMs) {
    if (++pumpCalls > pumpLimit)
        throw std::logic_error("FakePlatform: pump limit reached");
    if (onPump)
        onPump(maxWaitMs);
    now += pumpCost;
    if (runDueAction()) {
        while (runDueAction()) {
        }
        return;
    }
    const quint64 current = elapsedNow();
    if (actions.empty() && maxWaitMs < 0)
        throw std::logic_error("FakePlatform: the pump would block for ever");
    quint64 target = maxWaitMs < 0 ? actions.begin()->first : current + quint64(maxWaitMs);
    if (!actions.empty() && actions.begin()->first < target)
        target = actions.begin()->first;
    now += quint32(target - current);
    while (runDueAction()) {
    }
}

void FakePlatform::beep() {
    ++beeps;
    if (onBeep)
        onBeep();
}

float FakePlatform::nextRandom() {
    const int index = randomDraws++;
    if (index < int(randomScript.size()))
        return randomScript[std::size_t(index)];
    generator = generator * 1664525u + 1013904223u;
    return float(generator >> 8) / 16777216.0f;
}

QStringList FakePlatform::listQuestionFiles() {
    QStringList names = files.keys();
    if (!folder.isEmpty()) {
        listed = QuestionFolder(folder);
        for (const QString& name : listed.list()) {
            if (!files.contains(name))
                names << name;
        }
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

OpenedFile FakePlatform::openFile(const QString& name) {
    const auto found = files.constFind(name);
    if (found == files.constEnd()) {
        if (folder.isEmpty())
            return {nullptr, OpenProblem::NotFound};
        if (listed.path() != folder)
            listed = QuestionFolder(folder);
        return listed.open(name);
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(*found);
    buffer->open(QIODevice::ReadOnly);
    return {std::move(buffer), OpenProblem::None};
}

void FakePlatform::runLive(const std::function<void()>& work) {
    ++liveRuns;
    if (whileLive)
        whileLive();
    // The real program ends without waiting for the work.
    if (endCalls > 0)
        return;
    work();
}
