// Every window and page, shown with long fixture data in English and in Chinese, at the home
// window's own size and at its minimum: texts whole or elided with their tooltip, nothing
// overlapping, disabled controls drawn as disabled, server texts never markup, and every text
// readable against what is behind it (4.5:1). The menus a scene opens are checked with it. The
// scenes are in VLLayoutScenes.cpp.
//
// The passes beside the light one at 96 dpi: under a dark application palette, as a dark
// desktop theme sets it; at the application fonts of the GNOME and KDE desktops and 1.25 times
// them; and, with VELORA_LAYOUT_SCREEN=1280x680 (a second CTest entry), on a screen whose
// available area is that of a 1920x1080 laptop at a scale of 1.5 less a panel, where every window
// and control must lie inside it.
//
// With VELORA_LAYOUT_THEME (CTest entries under xvfb-run, QT_QPA_PLATFORM=xcb) the scenes run
// once more under a desktop's own platform theme: "gtk-dark" (GTK's Adwaita:dark, what a GNOME
// user with a dark style gets), "gtk-light" (Adwaita) and "qt6ct-dark" (qt6ct with its darker
// colour scheme). A theme that does not load fails the program: a pass that measured the
// fallback colours would prove nothing.
//
// VELORA_SCREENSHOTS=<folder> saves each scene checked as <scene>-<language>-<pass>.png there
// (scripts/screenshots).
#include "VLLayoutCheck.h"
#include "VLLayoutScenes.h"
#include "VLScriptedModalHost.h"
#include "VLUserInput.h"

#include "app/services/KREventService.h"
#include "app/state/VLMainDataModel.h"
#include "app/ui/VLTextFit.h"
#include "home/shell/VLHomePromptMaskViewController.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QToolTip>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace VLLayoutScenes;

namespace {

struct Pass
{
    QString name;
    QSize homeSize;     // the home window's size; empty: the size it opens at
    bool dark = false;  // Fusion's dark colours, set as the application palette
    QString fontFamily; // the application font; empty: the platform's
    qreal fontPoints = 0;
    bool homeOnly = false; // only the home window's scenes
    bool english = false;  // only in English
};

// A screen size like "1280x680" from VELORA_LAYOUT_SCREEN; empty for the desktop pass.
QSize smallScreen()
{
    const QList<QByteArray> parts = qgetenv("VELORA_LAYOUT_SCREEN").split('x');
    return parts.size() == 2 ? QSize(parts.at(0).toInt(), parts.at(1).toInt()) : QSize();
}

struct DesktopTheme
{
    QByteArray name;
    QByteArray platformTheme; // QT_QPA_PLATFORMTHEME
    QByteArray gtkTheme;      // GTK_THEME; empty: none
    QByteArray plugin;        // the theme plugin's file, as the process maps it
    bool dark = false;
};

const QList<DesktopTheme> &desktopThemes()
{
    static const QList<DesktopTheme> themes{
        {"gtk-dark", "gtk3", "Adwaita:dark", "/platformthemes/libqgtk3.so", true},
        {"gtk-light", "gtk3", "Adwaita", "/platformthemes/libqgtk3.so", false},
        {"qt6ct-dark", "qt6ct", {}, "/platformthemes/libqt6ct.so", true},
    };
    return themes;
}

// The theme VELORA_LAYOUT_THEME names; null when it names none.
const DesktopTheme *desktopTheme()
{
    const QByteArray name = qgetenv("VELORA_LAYOUT_THEME");
    for (const DesktopTheme &theme : desktopThemes()) {
        if (theme.name == name)
            return &theme;
    }
    return nullptr;
}

// Sets the environment the theme loads from, before the application is made. qt6ct reads its
// colours from the configuration in the program's fresh home.
bool prepareDesktopTheme(const DesktopTheme &theme)
{
    qputenv("QT_QPA_PLATFORMTHEME", theme.platformTheme);
    if (theme.gtkTheme.isEmpty())
        qunsetenv("GTK_THEME");
    else
        qputenv("GTK_THEME", theme.gtkTheme);
    if (theme.platformTheme != "qt6ct")
        return true;
    const QString folder = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + u"/qt6ct"_s;
    QFile config(folder + u"/qt6ct.conf"_s);
    if (!QDir().mkpath(folder) || !config.open(QIODevice::WriteOnly))
        return false;
    config.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\n"
                 "style=Fusion\n");
    return true;
}

// Why the theme asked for is not what the application runs under; empty when it is.
QString desktopThemeProblem(const DesktopTheme &theme)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return u"the pass needs an X server (QT_QPA_PLATFORM=xcb under xvfb-run), not \"%1\""_s.arg(
            QGuiApplication::platformName());
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly) || !maps.readAll().contains(theme.plugin))
        return u"the platform theme \"%1\" did not load (qt6-gtk-platformtheme, qt6ct: scripts/install-deps)"_s.arg(
            QString::fromLatin1(theme.platformTheme));
    const int lightness = QApplication::palette().color(QPalette::Window).lightness();
    if (theme.dark != (lightness < 128))
        return u"the theme \"%1\" gave a %2 window colour (%3)"_s
            .arg(QString::fromLatin1(theme.name), theme.dark ? u"light"_s : u"dark"_s,
                 QApplication::palette().color(QPalette::Window).name());
    return {};
}

QList<Pass> passes()
{
    const QSize home(1100, 720);
    if (const DesktopTheme *theme = desktopTheme())
        return {{QString::fromLatin1(theme->name), home, false, QString(), 0, false, false}};
    if (smallScreen().isValid())
        return {{u"small"_s, QSize(), false, QString(), 0, false, false}};
    return {
        {u"default"_s, home, false, QString(), 0, false, false},
        {u"minimum"_s, QSize(960, 650), false, QString(), 0, false, false},
        {u"dark"_s, home, true, QString(), 0, false, false},
        // GNOME's interface font and KDE's, at their sizes and at 1.25 times them (a desktop's
        // text scaling); the 1.25 passes hold the tight cases, so the plain ones look at the
        // home window in English only.
        {u"gnome11"_s, home, false, u"Cantarell"_s, 11, true, true},
        {u"kde10"_s, home, false, u"Noto Sans"_s, 10, true, true},
        {u"gnome11x1.25"_s, home, false, u"Cantarell"_s, 13.75, false, false},
        {u"kde10x1.25"_s, home, false, u"Noto Sans"_s, 12.5, false, true},
    };
}

// Fusion's dark colours, as a dark platform theme gives them to the application.
QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2A, 0x2A, 0x2A);
    const QColor text(0xF0, 0xF0, 0xF0);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Light, QColor(0x4A, 0x4A, 0x4A));
    dark.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    dark.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::Link, QColor(0x5C, 0xA8, 0xF0));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x7F, 0x7F, 0x7F));
    return dark;
}

} // namespace

// The guide's arrows end on the controls they explain: the page tabs, the user button and the
// project list.
QStringList guideFindings(QWidget *window)
{
    VLHomePromptMaskViewController *mask = VLHomePromptMaskViewController::sharedMask();
    if (!mask || !mask->isShown() || mask->view()->window() != window)
        return {};
    QStringList out;
    const QList<VLHomePromptMaskViewController::Callout> callouts = mask->callouts();
    if (callouts.size() != 3)
        out << u"guide: %1 callouts with a control to point at, not 3"_s.arg(callouts.size());
    // What the callouts' layer does not cover is not drawn: it must cover the whole veil.
    const QWidget *layer = mask->view()->findChild<QWidget *>(u"guideCallouts"_s);
    const QRect room = mask->view()->rect();
    if (!layer || !layer->geometry().contains(room))
        out << u"guide: the callouts are drawn on less than the veil"_s;
    for (const VLHomePromptMaskViewController::Callout &callout : callouts) {
        if (!callout.target.contains(callout.arrowEnd))
            out << u"guide arrow beside its control: \"%1\""_s.arg(callout.text);
        if (!room.contains(callout.box) || !room.contains(callout.arrowStart) || !room.contains(callout.arrowEnd))
            out << u"guide callout past the window's edge: \"%1\""_s.arg(callout.text);
        for (const VLHomePromptMaskViewController::Callout &other : callouts) {
            if (&other != &callout && other.box.intersects(callout.box))
                out << u"guide callouts overlap: \"%1\""_s.arg(callout.text);
        }
    }
    return out;
}

// A title in the interface language, and the product's name the desktop adds to it too.
QStringList titleFindings(QWidget *window, qint64 language)
{
    const QString other = language == 1 ? u"Velora"_s : u"澜星"_s;
    QStringList out;
    for (const QString &shown : {window->windowTitle(), QGuiApplication::applicationDisplayName()}) {
        if (shown.contains(other))
            out << u"title in the other language: \"%1\""_s.arg(shown);
    }
    return out;
}

class tst_layout : public QObject
{
    Q_OBJECT

    std::unique_ptr<VLSimFixture> m_sim;
    std::unique_ptr<VLScriptedModalHost> m_modal;
    QPalette m_palette;
    QFont m_font;

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        if (const DesktopTheme *theme = desktopTheme()) {
            const QString problem = desktopThemeProblem(*theme);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        m_palette = QApplication::palette();
        m_font = QApplication::font();
        registerPages();
    }
    void init()
    {
        KREventService::resetDefaultServiceForTesting();
        m_sim = std::make_unique<VLSimFixture>();
        m_modal = std::make_unique<VLScriptedModalHost>();
        prepare(*m_sim);
    }
    void cleanup()
    {
        m_modal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_sim.reset();
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

    // A name as long as a server lets it be shows whole in its tooltip, wrapped within the
    // screen, wherever the pointer rests.
    void longToolTipsWrapOnScreen_data()
    {
        QTest::addColumn<QString>("text");
        QString words;
        while (words.size() < 250)
            words += u"Quarterly review of the European market "_s;
        QTest::newRow("250 characters with blanks") << words.left(250);
        QTest::newRow("300 characters of one file name")
            << QString(u"Supply_terms_2024-final.version."_s).repeated(10).left(300);
        QTest::newRow("300 Chinese characters")
            << QString(u"供应商应在采购订单签发后三十个日历日内交付"_s).repeated(15).left(300);
    }
    void longToolTipsWrapOnScreen()
    {
        QFETCH(QString, text);
        QWidget owner;
        owner.resize(200, 100);
        QVERIFY(VLUserInput::showWindow(&owner));
        const QRect screen = owner.screen()->geometry();
        for (const QPoint &at :
             {screen.center(), screen.bottomRight() - QPoint(10, 10), screen.topLeft() + QPoint(10, 10)}) {
            QToolTip::showText(at, VLTextFit::plainToolTip(text), &owner);
            QWidget *tip = nullptr;
            QVERIFY(QTest::qWaitFor([&] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->inherits("QTipLabel"))
                        tip = top;
                }
                return tip != nullptr;
            }));
            QVERIFY2(screen.contains(tip->frameGeometry()),
                     qPrintable(u"the tooltip lies at %1,%2 %3x%4 on a %5x%6 screen"_s.arg(tip->x())
                                    .arg(tip->y())
                                    .arg(tip->width())
                                    .arg(tip->height())
                                    .arg(screen.width())
                                    .arg(screen.height())));
            QToolTip::hideText();
        }
    }

    void windowLooksFinished_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<qint64>("language");
        QTest::addColumn<int>("pass");
        const QList<Pass> all = passes();
        for (int scene = 0; scene < scenes().size(); ++scene) {
            const bool home = scenes().at(scene).home;
            for (const qint64 language : {qint64(2), qint64(1)}) {
                for (int pass = 0; pass < all.size(); ++pass) {
                    const Pass &p = all.at(pass);
                    // The minimum size is the home window's only.
                    if ((!home && p.name == u"minimum"_s) || (p.homeOnly && !home) || (p.english && language != 2))
                        continue;
                    const bool plain = !home && p.name == u"default"_s;
                    const QString row = plain
                        ? u"%1-%2"_s.arg(scenes().at(scene).name, languageName(language))
                        : u"%1-%2-%3"_s.arg(scenes().at(scene).name, languageName(language), p.name);
                    QTest::newRow(qPrintable(row)) << scene << language << pass;
                }
            }
        }
    }
    void windowLooksFinished()
    {
        QFETCH(int, scene);
        QFETCH(qint64, language);
        QFETCH(int, pass);
        const Pass p = passes().at(pass);
        if (p.dark)
            QApplication::setPalette(darkPalette());
        if (!p.fontFamily.isEmpty()) {
            QFont font(p.fontFamily);
            font.setPointSizeF(p.fontPoints);
            QVERIFY2(QFontInfo(font).family() == p.fontFamily,
                     "the desktop font is not installed (scripts/install-deps)");
            QApplication::setFont(font);
        }
        VLMainDataModel::shareModel()->appSetting()->setSystemLanguage(language);
        Context context;
        context.sim = m_sim.get();
        context.size = p.homeSize;
        QWidget *window = scenes().at(scene).open(context);
        QVERIFY2(window, "the window did not open");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Layouts settle over a few event-loop turns (deferred layouts, rows built in batches).
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
        // The pop-ups open in the scene (a menu and its submenu) are part of it.
        QList<QWidget *> windows{window};
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != window && top->isVisible() && top->windowType() == Qt::Popup)
                windows.append(top);
        }
        const QByteArray folder = qgetenv("VELORA_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            picture(windows).save(QString::fromLocal8Bit(folder) + u"/"_s + QString::fromLatin1(QTest::currentDataTag())
                                      + u".png"_s,
                                  "PNG", 0);
        }
        QStringList findings;
        for (QWidget *shown : std::as_const(windows)) {
            findings += VLLayoutCheck::findings(shown);
            // Under the guide's veil the page is not for reading; the guide's own texts are
            // white on its blue boxes.
            VLHomePromptMaskViewController *mask = VLHomePromptMaskViewController::sharedMask();
            if (!mask || !mask->isShown() || mask->view()->window() != shown)
                findings += VLLayoutCheck::contrastFindings(shown);
            if (p.name == u"small"_s)
                findings += VLLayoutCheck::outsideFindings(shown, shown->screen()->availableGeometry());
        }
        findings += guideFindings(window);
        findings += titleFindings(window, language);
        for (const QString &finding : findings)
            qWarning().noquote() << finding;
        QVERIFY2(findings.isEmpty(), qPrintable(u"%1 findings, listed above"_s.arg(findings.size())));
    }
};

int main(int argc, char **argv)
{
    // The offscreen platform's one screen: a desktop's 1920x1080, or the small one asked for.
    QTemporaryFile screens(QDir::tempPath() + u"/velora-layout-screens-XXXXXX.json"_s);
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screens.open()) {
        const QSize size = smallScreen().isValid() ? smallScreen() : QSize(1920, 1080);
        const QJsonObject screen{{u"name"_s, u"screen"_s},
                                 {u"x"_s, 0},
                                 {u"y"_s, 0},
                                 {u"width"_s, size.width()},
                                 {u"height"_s, size.height()},
                                 {u"logicalDpi"_s, 96}};
        screens.write(QJsonDocument(QJsonObject{{u"screens"_s, QJsonArray{screen}}}).toJson());
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    }
    if (!qEnvironmentVariableIsEmpty("VELORA_LAYOUT_THEME")) {
        const DesktopTheme *theme = desktopTheme();
        if (!theme || !prepareDesktopTheme(*theme)) {
            std::fprintf(stderr, "tst_layout: the desktop theme \"%s\" cannot be set up\n",
                         qgetenv("VELORA_LAYOUT_THEME").constData());
            return 1;
        }
    }
    QApplication application(argc, argv);
    tst_layout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layout.moc"
