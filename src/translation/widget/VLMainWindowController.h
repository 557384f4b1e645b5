#pragma once

#include "VLDesktopControlItem.h"
#include "VLDesktopView.h"
#include "VLDragImageView.h"
#include "VLGradientCircleView.h"
#include "VLWidgetCanvas.h"

#include "VLCommonLanguageWindowController.h"

#include "app/VLDesktopWidgetHost.h"
#include "app/VLHomeWindowHost.h"
#include "app/ui/VLBasicWindowController.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "translation/service/VLTranslationServiceDelegate.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <memory>

// The desktop widget of a signed-in user: a round, frameless, always-on-top window holding
// the progress arc, the ring, the panel image and the drop disc (bottom to top) on one canvas.
// Documents dropped on the disc, or chosen from the menu, go to the translation service, whose
// delegate the widget is; a finished run leaves a button that opens the result's folder.
//
// Its menu, "Tools", opens on a secondary click on the disc: languages, the compare mode, the
// interface language, the home window, the folders, the account pages, help, hide and exit.
//
// Where the window system composes windows the window is translucent; without a compositor
// its shape keeps exactly what it draws opaque. Its shape follows what it draws: the arc at
// every step, the ring while open, the result button.
class VLMainWindowController : public VLBasicWindowController,
                               public VLDesktopWidget,
                               public VLDesktopViewDataSource,
                               public VLDesktopViewDelegate,
                               public VLDragImageViewDelegate,
                               public VLTranslationServiceDelegate,
                               public VLCommonLanguageWindowControllerDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLMainWindowController)
public:
    // Which list the ring shows.
    enum RingMode { ControlRing, SourceRing, TargetRing };

    explicit VLMainWindowController(QObject *parent = nullptr);
    ~VLMainWindowController() override;

    // Registers the widget with the application delegate's hand-over after login.
    static void registerDesktopWidget();

    // VLDesktopWidget
    void showWidget() override;
    void closeWidget() override;
    bool bringHomeWindowForward() override;

    // Geometry, in points.
    double dragImageViewRadius() const { return 45; }
    double gradientCircleViewRadius() const { return 50; }
    double desktopViewRadius() const { return 75; }
    double desktopLongAxisLength() const { return 75; }
    double desktopShortAxisLength() const { return 45; }
    static constexpr int windowSide = 150;
    // The square of side 2r in the centre of the content view.
    QRectF frameForRadius(double radius) const;
    // The result button's frames in the widget's y-up geometry: where it appears and where its
    // slide ends.
    static QRectF resultButtonStartFrame(const QSizeF &content, const QSizeF &button);
    QRectF resultButtonEndFrame(const QSizeF &content, const QSizeF &button) const;

    VLWidgetCanvas *canvas() const { return m_canvas; }
    VLDesktopView *desktopView() const { return m_desktopView; }
    VLDragImageView *dragImageView() const { return m_dragImageView; }
    VLGradientCircleView *gradientCircleView() const { return m_gradientCircleView; }
    QToolButton *openTranslatedFileButton() const { return m_openTranslatedFileButton; }
    RingMode ringMode() const { return m_ringMode; }
    const QList<VLDesktopControlItem> &controlItemList() const { return m_controlItemList; }
    const QList<VLLanguage> &sourceLanguageList() const { return m_sourceLanguageList; }
    const QList<VLLanguage> &destinationLanguageList() const { return m_destinationLanguageList; }
    qint64 srcLanguageIndex() const { return m_srcLanguageIndex; }
    qint64 tgtLanguageIndex() const { return m_tgtLanguageIndex; }
    QString translatedFileDirectory() const { return m_translatedFileDirectory; }
    VLHelpCenterWindowController *helpCenterWindowController() const { return m_helpCenterWindowController; }

    void initDesktopView();
    void initDragImageView();
    void showDesktopView();
    void hideDesktopView();

    // The open panel of the menu item "OpenWaittingFile"; it does not block the widget, and
    // the chosen file is handed over when the user confirms.
    void openBeforeTranslateFinder();
    // The result button's action.
    void onOpenTranslatedFileButtonAction();
    void showHelpInfo();

    // The items of the widget's menu; the menus own them.
    struct MenuItems
    {
        QAction *srcLanguageItem = nullptr;
        QAction *tgtLanguageItem = nullptr;
        QAction *commandItem = nullptr;
        QAction *compareItem = nullptr;
        QAction *srcFormatItem = nullptr;
        QAction *ssentenceItem = nullptr;
        QAction *sparagraphItem = nullptr;
        QAction *webFormatItem = nullptr;
        QAction *wsentenceItem = nullptr;
        QAction *wparagraphItem = nullptr;
        QAction *closeItem = nullptr;
        QAction *memoryItem = nullptr;
        QAction *myFileItem = nullptr;
        QAction *waitTransItem = nullptr;
        QAction *translatedItem = nullptr;
        QAction *buyItem = nullptr;
        QAction *settingItem = nullptr;
        QAction *emailItem = nullptr;
        QAction *accountItem = nullptr;
        QAction *changePwdItem = nullptr;
        QAction *feedbackItem = nullptr;
        QAction *exchangeLanguageItem = nullptr;
        QAction *chineseItem = nullptr;
        QAction *englishItem = nullptr;
        QAction *helpItem = nullptr;
        QAction *versionItem = nullptr;
        QAction *hideItem = nullptr;
        QAction *exitItem = nullptr;
    };

    // The widget's menu, titled "Tools": item 0 holds the source-language submenu, item 1 the
    // target-language one, item 3 the compare submenu.
    QMenu *rightButtonMenu() const { return m_rightButtonMenu.get(); }
    // Item 0 Simplified Chinese, item 1 English.
    QMenu *systemLanguageMenu() const { return m_systemLanguageMenu; }
    const MenuItems &menuItems() const { return m_items; }
    VLCommonLanguageWindowController *languageWindowController() const { return m_languageWindowController; }
    VLHomeWindow *homeWindowController() const { return m_homeWindowController.get(); }
    // Whether the widget is hidden in the notification area.
    bool isHiddenInTray() const { return m_hiddenInTray; }

    void onRightButtonMenuLocalizationSetting();
    void updateLanguageMenu();
    // Refreshes the source (0) or target (1) language submenu.
    void settingLanguageWith(qint64 type);
    void updateMenuSettingLanguage();
    void selectSourceLanguage(QAction *item);
    void selectDestineLanguage(QAction *item);
    static bool onJudgeSrcAndTgtLanguageSameIndexWith(qint64 src, qint64 tgt) { return src == tgt; }
    void compareModalSelect(QAction *item);
    void compareModalSetting();
    void onSimpleChineseMenuItemAction();
    void onEnglishMenuItemAction();
    void onMyFileMenuItemAction();
    void onPersonalMemoryStoreMenuItemAction();
    void showHomeWindowWithPageType(qint32 pageType);
    void onOrderBuyMenuItemAction();
    void onAccountInfoMenuItemAction();
    void onModifyPasswordMenuItemAction();
    void onOpinionFeedbackMenuItemAction();
    void onEmailSettingMenuItemAction();
    void openTranslatedFinder();
    void openCommonLanguage();
    void helpAction() { showHelpInfo(); }
    void openVersionInfo() { showVersionInfo(); }
    void showVersionInfo();
    void hideVelora();
    void exitVelora();
    // The remaining-words notice, asked once when the widget loads.
    void checkUserTransWords();

    // VLCommonLanguageWindowControllerDelegate
    void updateCommonLanguageWith(VLCommonLanguageWindowController *picker) override;

    // VLDesktopViewDataSource
    qint64 numberOfRegionInDesktopView(VLDesktopView *view) override;
    double desktopViewLongAxisLengthAtRegionIndex(VLDesktopView *view, qint64 index) override;
    double desktopViewShortAxisLengthAtRegionIndex(VLDesktopView *view, qint64 index) override;
    double desktopViewStartAngleAtRegionIndex(VLDesktopView *view, qint64 index) override;
    double desktopViewEndAngleAtRegionIndex(VLDesktopView *view, qint64 index) override;
    QPixmap desktopViewIconAtRegionIndex(VLDesktopView *view, qint64 index) override;
    bool desktopViewNeedRotateIconAtRegionIndex(VLDesktopView *view, qint64 index) override;
    QColor desktopViewSeparatorColorAtRegionIndex(VLDesktopView *view, qint64 index) override;
    QColor desktopViewNormalStateColorAtRegionIndex(VLDesktopView *view, qint64 index) override;
    QColor desktopViewHighlightedStateColorAtRegionIndex(VLDesktopView *view, qint64 index) override;
    QColor desktopViewSelectedStateColorAtRegionIndex(VLDesktopView *view, qint64 index) override;
    qint64 selectedRegionIndexInDesktopView(VLDesktopView *view) override;
    QString desktopViewTooltipsAtRegionIndex(VLDesktopView *view, qint64 index) override;

    // VLDesktopViewDelegate
    void desktopViewDidSelectRegionWithIndex(VLDesktopView *view, qint64 index) override;
    void desktopViewDidSelectBlandArea(VLDesktopView *view) override;
    void desktopViewMouseEntered(VLDesktopView *view) override;
    void desktopViewMouseExited(VLDesktopView *view) override;

    // VLDragImageViewDelegate
    void dragImageViewMouseEntered(VLDragImageView *view) override;
    void dragImageViewMouseExited(VLDragImageView *view) override;
    void dragImageViewMouseMoved(VLDragImageView *view) override;
    void dragImageViewDidSelectFileUrlList(VLDragImageView *view, const QStringList &paths, qint32 type,
                                           bool isConvertOnly) override;

    // VLTranslationServiceDelegate
    void translationServiceDidFailWithError(VLTranslationService *service, const KRError &error) override;
    void translationServiceDidChangeProgress(VLTranslationService *service, qint64 progress) override;
    void translationServiceDidTranslateWithTaskRestoreFilePathList(VLTranslationService *service,
                                                                   const QStringList &paths) override;

protected:
    QWidget *createWindow() override;
    void windowDidLoad() override;

private:
    void openChosenFile(const QStringList &chosen);
    void buildRightButtonMenu();
    void updateMenuAvailability();
    void showFromTray();
    void showRemainingWordsNotice(qint64 words);
    void handOver(const QStringList &paths);
    void removeResultButton();
    void updateWindowMask();
    void setProgress(qint64 progress);
    void showResultButton();
    void updateLanguageIndexes();
    qint64 regionCount() const;
    const QList<VLLanguage> *languageRingList() const;

    QPointer<VLWidgetCanvas> m_canvas;
    QPointer<VLDesktopView> m_desktopView;
    QPointer<VLDragImageView> m_dragImageView;
    QPointer<VLGradientCircleView> m_gradientCircleView;
    QPointer<VLCanvasLayer> m_panelImageView;
    QPointer<QToolButton> m_openTranslatedFileButton;
    std::unique_ptr<QMenu> m_rightButtonMenu;
    QPointer<QMenu> m_systemLanguageMenu;
    QPointer<QMenu> m_compareMenu;
    MenuItems m_items;
    QList<QAction *> m_sourceLanguageItems;
    QList<QAction *> m_destinationLanguageItems;
    QPointer<VLCommonLanguageWindowController> m_languageWindowController;
    std::unique_ptr<VLHomeWindow> m_homeWindowController;
    QList<QPointer<QWidget>> m_windowsHiddenInTray;
    bool m_hiddenInTray = false;
    QPointer<VLHelpCenterWindowController> m_helpCenterWindowController;
    QTimer m_resultPause;

    RingMode m_ringMode = ControlRing;
    QList<VLDesktopControlItem> m_controlItemList;
    QList<VLLanguage> m_sourceLanguageList;
    QList<VLLanguage> m_destinationLanguageList;
    qint64 m_srcLanguageIndex = -1;
    qint64 m_tgtLanguageIndex = -1;
    QString m_translatedFileDirectory;
    QStringList m_resultPaths;
};
