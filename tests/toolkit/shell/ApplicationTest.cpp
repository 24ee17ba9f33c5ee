/*
 * Drives the global Application object and real windows through form creation, closing the main
 * window, the first show and settings-change events. The tests share that one object, so a handler
 * set on it has to be taken off again. A form under test learns where its caller's pointer lives
 * through a static, which must be set before CreateForm runs.
 */
#include "core/Exceptions.h"
#include "toolkit/form/Form.h"
#include "toolkit/shell/Application.h"

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

const FormDefinition kEmptyForm{"Leer", 100, 50, clBtnFace, TFont{}, {}};

class RecordingForm : public TForm {
public:
    // What the caller's pointer held while the constructor ran.
    static inline const RecordingForm* storedBeforeConstruction = nullptr;
    // Must point at a live pointer before each construction, as the constructor dereferences it.
    static inline RecordingForm** reference = nullptr;

    // The value read here equals the new object's address only if CreateForm stored the pointer
    // before it ran the constructor.
    explicit RecordingForm(TComponent* owner) : TForm(owner, kEmptyForm) { storedBeforeConstruction = *reference; }
};

class FailingForm : public TForm {
public:
    explicit FailingForm(TComponent* owner) : TForm(owner, kEmptyForm) { throw EConvertError("kein Fenster"); }
};

TEST(CreateFormTest, StoresTheReferenceBeforeConstructionAndMakesTheFirstFormTheMainWindow) {
    RecordingForm* form = nullptr;
    RecordingForm::reference = &form;
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(RecordingForm::storedBeforeConstruction, form);
    EXPECT_EQ(Application->MainForm(), form);
}

TEST(CreateFormTest, AFailingConstructorLeavesTheReferenceNullAndPassesTheFailureOn) {
    FailingForm* form = reinterpret_cast<FailingForm*>(&form);  // anything but null
    EXPECT_THROW(Application->CreateForm(form), EConvertError);
    EXPECT_EQ(form, nullptr);
}

TEST(CloseMainWindowTest, EndsTheLoopAndTheWindowStaysOnScreenUntilTeardown) {
    RecordingForm* form = nullptr;
    RecordingForm::reference = &form;
    Application->CreateForm(form);
    // Taken from Application and not from form: in a run where an earlier test created a form
    // first, that one is the main window.
    QWidget* main = Application->MainForm();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    bool closeAccepted = true;
    // Fires once exec() is running, so the close happens inside the loop. The close is refused,
    // yet the loop ends with 0; the other timer would end it with 1.
    QTimer::singleShot(0, [&] { closeAccepted = main->close(); });
    QTimer stuck;  // the loop did not end; gone with the test
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(closeAccepted);
    EXPECT_TRUE(main->isVisible());
}

struct ShowCase {
    ShowRequest request;
    Qt::WindowStates state;
    bool visible;
};

TEST(ShowPerRequestTest, OpensTheWindowAsTheStartRequestAsks) {
    const ShowCase cases[] = {
        {ShowRequest::Normal, Qt::WindowNoState, true},
        {ShowRequest::Maximized, Qt::WindowMaximized, true},
        {ShowRequest::MinimizedNoActivate, Qt::WindowMinimized, true},
    };
    for (const auto& c : cases) {
        QWidget window;
        ShowPerRequest(window, c.request);
        EXPECT_EQ(window.windowState(), c.state) << static_cast<int>(c.request);
        EXPECT_EQ(window.isVisible(), c.visible);
    }
#if !defined(_WIN32)
    // Windows does without the attribute (see windows/Desktop.cpp); its
    // end-to-end test starts the program minimised and looks at the window.
    QWidget quiet;
    ShowPerRequest(quiet, ShowRequest::MinimizedNoActivate);
    EXPECT_TRUE(quiet.testAttribute(Qt::WA_ShowWithoutActivating));
#endif
}

TEST(SettingsChangeTest, LocaleAndPaletteAnnouncementsRunTheHandlerEachTime) {
    int calls = 0;
    Application->OnSettingsChange = [&] { ++calls; };
    QEvent localeChange(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    EXPECT_EQ(calls, 1);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &localeChange);
    EXPECT_EQ(calls, 2);

    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Window, Qt::darkGray);
    QApplication::setPalette(changed);
    // A lower bound, because one palette change may be announced more than once.
    EXPECT_GE(calls, 3);
    QApplication::setPalette(saved);

    // Read after the palette is restored, since that is a change too and may run the handler.
    const int before = calls;
    QEvent unrelated(QEvent::FontChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &unrelated);
    EXPECT_EQ(calls, before);
    // The handler refers to the local counter and must not outlive it.
    Application->OnSettingsChange = nullptr;
}

}  // namespace
