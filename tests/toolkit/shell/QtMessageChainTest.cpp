// The chain of Qt's message handlers: the newest link first, each passing
// on to the one before, the handler from before the chain last, in any
// order of the links' going.
#include "toolkit/shell/QtMessageChain.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string seen;

void Record(const char* who, const QString& text) {
    seen += std::string(who) + ":" + text.toStdString() + " ";
}

void BeforeTheChain(QtMsgType, const QMessageLogContext&, const QString& text) {
    Record("before", text);
}

void Older(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Record("older", text);
    QtMessageLink::PassOn(Older, type, context, text);
}

// Keeps a message of its own to itself.
void Newer(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Record("newer", text);
    if (text != QStringLiteral("mine")) QtMessageLink::PassOn(Newer, type, context, text);
}

class QtMessageChainTest : public testing::Test {
protected:
    QtMessageChainTest() : testsOwn_(qInstallMessageHandler(BeforeTheChain)) { seen.clear(); }
    ~QtMessageChainTest() override { qInstallMessageHandler(testsOwn_); }

    static std::string Seen(const char* message) {
        seen.clear();
        qWarning("%s", message);
        return seen;
    }

private:
    QtMessageHandler testsOwn_;
};

TEST_F(QtMessageChainTest, TheNewestLinkSeesAMessageFirstAndTheHandlerBeforeLast) {
    std::optional<QtMessageLink> older(std::in_place, Older);
    {
        const QtMessageLink newer(Newer);
        EXPECT_EQ(Seen("a"), "newer:a older:a before:a ");
        EXPECT_EQ(Seen("mine"), "newer:mine ");
    }
    EXPECT_EQ(Seen("b"), "older:b before:b ");
    older.reset();
    EXPECT_EQ(Seen("c"), "before:c ");
    EXPECT_EQ(qInstallMessageHandler(BeforeTheChain), &BeforeTheChain);  // Qt's handler as before
}

TEST_F(QtMessageChainTest, AnOlderLinkGoingFirstLeavesTheNewerInTheChain) {
    std::optional<QtMessageLink> older(std::in_place, Older);
    std::optional<QtMessageLink> newer(std::in_place, Newer);
    older.reset();
    EXPECT_EQ(Seen("a"), "newer:a before:a ");
    std::optional<QtMessageLink> newest(std::in_place, Older);
    EXPECT_EQ(Seen("b"), "older:b newer:b before:b ");
    newest.reset();
    newer.reset();
    EXPECT_EQ(Seen("c"), "before:c ");
    EXPECT_EQ(qInstallMessageHandler(BeforeTheChain), &BeforeTheChain);
}

}  // namespace
