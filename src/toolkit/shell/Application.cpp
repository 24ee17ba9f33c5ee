#include "toolkit/shell/Application.h"

#include "core/FloatEnv.h"
#include "toolkit/drawing/Font.h"
#include "toolkit/shell/PlatformStart.h"
#include "toolkit/shell/TitleAndText.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

TApplication* Application = nullptr;

namespace {

constexpr const char* kIconResource = ":/MAINICON.png";

std::string ProgramName(const char* argv0) {
    const std::string_view path = argv0 ? argv0 : "";
    return std::string(path.substr(path.find_last_of('/') + 1));
}

}  // namespace

// Sees every event of the application before its receiver does.
class TApplication::SettingsWatcher : public QObject {
public:
    explicit SettingsWatcher(TApplication& application) : application_(application) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (application_.OnSettingsChange && AnnouncesChangedSettings(watched, event->type()))
            application_.OnSettingsChange();
        return false;
    }

private:
    // Locale and palette changes come to the application object; a theme
    // change comes to every window, of which the main window stands for all.
    bool AnnouncesChangedSettings(const QObject* watched, QEvent::Type type) const {
        switch (type) {
        case QEvent::LocaleChange:
        case QEvent::ApplicationPaletteChange:
            return watched == QCoreApplication::instance();
        case QEvent::ThemeChange: {
            const QWidget* main = application_.MainForm();
            return main != nullptr && watched == main->windowHandle();
        }
        default:
            return false;
        }
    }

    TApplication& application_;
};

TApplication::TApplication(int&, char** argv, std::string_view desktopId)
    : desktopId_(desktopId),
      program_(ProgramName(argv[0])),
      platform_(PlatformOrEnd(program_)),
      platformStart_(program_, platform_),
      qt_(QtArguments(argv[0]), qtArgv_.data()) {
    platformStart_.Release();
    ResetFloatEnvironment();
    RegisterApplicationFonts();
    // The window is laid out left to right as designed; a right-to-left
    // catalogue would otherwise turn it around.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    UseQtCatalogue(QLocale::system());
    title_ = DeriveTitle(ExecutablePath(), PathSeparators());
    QCoreApplication::setApplicationName(QString::fromStdString(title_));
    // Qt fills an empty window caption with the application name, and an
    // empty application name with the program's file name. A display name
    // that is empty, not null, keeps such a caption empty and changes no other.
    if (title_.empty()) QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
    if (!desktopId_.empty()) QGuiApplication::setDesktopFileName(QString::fromStdString(desktopId_));
    // Read as the PNG it is: left to find the format itself, Qt would load
    // every image format plugin to ask whether it reads the file.
    QImageReader iconReader(QString::fromLatin1(kIconResource), "png");
    iconReader.setAutoDetectImageFormat(false);
    if (const QImage icon = iconReader.read(); !icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    settingsWatcher_ = std::make_unique<SettingsWatcher>(*this);
    qt_.installEventFilter(settingsWatcher_.get());
    desktopWatch_ = std::make_unique<DesktopWatch>([this] {
        if (OnSettingsChange) OnSettingsChange();
    });
    Application = this;
}

// The X11 platform takes "-name" as the instance part of WM_CLASS; the class
// part is the application name, which stays the title: Qt also takes it for
// window captions and tells it to assistive technology. "-platform" makes
// Qt use the platform found able to start.
int& TApplication::QtArguments(char* program) {
    qtArgv_ = {program, platformOption_.data(), platform_.data(), nullptr, nullptr, nullptr};
    qtArgc_ = 3;
    if (!desktopId_.empty()) {
        qtArgv_[qtArgc_++] = resourceNameOption_.data();
        qtArgv_[qtArgc_++] = desktopId_.data();
    }
    return qtArgc_;
}

TApplication::~TApplication() {
    forms_.clear();
    if (Application == this) Application = nullptr;
}

void TApplication::UseQtCatalogue(const QLocale& locale) {
    auto catalogue = std::make_unique<QTranslator>();
    if (!catalogue->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QtCatalogueFolder())) catalogue.reset();
    if (qtCatalogue_) QCoreApplication::removeTranslator(qtCatalogue_.get());
    qtCatalogue_ = std::move(catalogue);
    if (qtCatalogue_) QCoreApplication::installTranslator(qtCatalogue_.get());
}

void TApplication::Run(ShowRequest request) {
    if (mainForm_) {
        NameTaskbarEntry(*mainForm_, title_);
        ShowPerRequest(*mainForm_, request);
    }
    QApplication::exec();
}

void ShowPerRequest(QWidget& window, ShowRequest request) {
    switch (request) {
    case ShowRequest::Maximized:
        window.showMaximized();
        return;
    case ShowRequest::MinimizedNoActivate:
        ShowMinimizedWithoutActivating(window);
        return;
    case ShowRequest::Normal:
        window.show();
        return;
    }
}
