#pragma once
// Qt takes one message handler. Each part of the program that must see Qt's
// messages (the last resort of the platform's start, the end of the desktop
// session) adds a link to one chain: the newest link sees a message first and
// passes it on to the link before it; at the end of the chain is the handler
// that was installed before the first link (a test's, say), or else
// standard error.

#include <QtGlobal>

class QtMessageLink {
public:
    using Handler = void (*)(QtMsgType type, const QMessageLogContext& context, const QString& text);

    // While the link lives, `handler` sees every message, on whatever thread
    // Qt reports it from, and hands on what it does not act on with PassOn.
    // Links go in the reverse order of their coming.
    explicit QtMessageLink(Handler handler);
    ~QtMessageLink();
    QtMessageLink(const QtMessageLink&) = delete;
    QtMessageLink& operator=(const QtMessageLink&) = delete;

    // From within `from`, the handler of a link: the message on to the links
    // before it, or to the end of the chain.
    static void PassOn(Handler from, QtMsgType type, const QMessageLogContext& context, const QString& text);

private:
    int slot_;
};
