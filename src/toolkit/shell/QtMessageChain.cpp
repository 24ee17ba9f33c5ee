#include "toolkit/shell/QtMessageChain.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace {

// The program has two links, a test may add one more.
constexpr int kMostLinks = 4;

// Qt may report a message on any thread while a link comes or goes: each slot
// is read once per message, and a link's slot is emptied before it goes.
std::atomic<QtMessageLink::Handler> links[kMostLinks];
std::atomic<QtMessageHandler> beforeTheChain{nullptr};
int linksInUse = 0;  // slots from the bottom, guarded by `changing`
std::mutex changing;

void Deliver(int below, QtMsgType type, const QMessageLogContext& context, const QString& text) {
    for (int slot = below - 1; slot >= 0; --slot)
        if (const QtMessageLink::Handler handler = links[slot].load()) {
            handler(type, context, text);
            return;
        }
    if (const QtMessageHandler before = beforeTheChain.load()) {
        before(type, context, text);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, text).toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Deliver(kMostLinks, type, context, text);
}

}  // namespace

QtMessageLink::QtMessageLink(Handler handler) {
    const std::lock_guard lock(changing);
    if (linksInUse == kMostLinks) throw std::length_error("too many links in the chain of Qt's message handlers");
    slot_ = linksInUse++;
    links[slot_].store(handler);
    if (slot_ == 0) beforeTheChain.store(qInstallMessageHandler(OnQtMessage));
}

QtMessageLink::~QtMessageLink() {
    const std::lock_guard lock(changing);
    links[slot_].store(nullptr);
    while (linksInUse > 0 && !links[linksInUse - 1].load()) --linksInUse;
    if (linksInUse == 0) qInstallMessageHandler(beforeTheChain.exchange(nullptr));
}

void QtMessageLink::PassOn(Handler from, QtMsgType type, const QMessageLogContext& context, const QString& text) {
    int slot = kMostLinks;
    while (slot > 0 && links[slot - 1].load() != from) --slot;
    Deliver(slot > 0 ? slot - 1 : 0, type, context, text);
}
