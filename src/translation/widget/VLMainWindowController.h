#pragma once

#include "VLDesktopControlItem.h"
#include "VLDesktopView.h"
#include "VLDragImageView.h"
#include "VLGradientCircleView.h"
#include "VLWidgetCanvas.h"

#include "app/VLDesktopWidgetHost.h"
#include "app/ui/VLBasicWindowController.h"
#include "app/ui/VLHelpCenterWindowController.h"
#include "translation/service/VLTranslationServiceDelegate.h"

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
// Where the window system composes windows the window is translucent; without a compositor
// the circular mask still makes it round.
class VLMainWindowController : public VLBasicWindowController,
                               public VLDesktopWidget,
                               public VLDesktopViewDataSource,
                               public VLDesktopViewDelegate,
                               public VLDragImageViewDelegate,
                               public VLTranslationServiceDelegate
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
    qint64 tgtLangaugeIndex() const { return m_tgtLangaugeIndex; }
    QString translatedFileDirectory() const { return m_translatedFileDirectory; }
    VLHelpCenterWindowController *helpCenterWindowController() const { return m_helpCenterWindowController; }

    void initDesktopView();
    void initDragImageView();
    void showDesktopView();
    void hideDesktopView();

    // The open panel of the menu item "OpenWaittingFile".
    void openBeforeTranslateFinder();
    // The result button's action.
    void onOpenTranslatedFileButtonAction();
    void showHelpInfo();

    // The menu of the widget, titled "Tools": the disc's secondary-click menu. Filled by the menu
    // code; empty menus do not open.
    QMenu *rightButtonMenu() const { return m_rightButtonMenu.get(); }
    // Hooks of the menu code, called where the widget's set-up and language changes need them.
    void updateLanguageMenu() {}
    void settingLanguageWith(qint64 type) { Q_UNUSED(type); }
    void compareModalSetting() {}
    void checkUserTransWords() {}
    void onRightButtonMenuLocalizationSetting() {}
    void updateMuneSettingLanguage() {}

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
    qint64 selectedRegionIndexIndesktopView(VLDesktopView *view) override;
    QString desktopViewTooltipsAtRegionIndex(VLDesktopView *view, qint64 index) override;

    // VLDesktopViewDelegate
    void desktopViewDidSelectRegionWithIndex(VLDesktopView *view, qint64 index) override;
    void desktopViewDidSelectBlandArea(VLDesktopView *view) override;
    void desktopViewMouseEntered(VLDesktopView *view) override;
    void desktopViewMouseExited(VLDesktopView *view) override;

    // VLDragImageViewDelegate
    void dragImageViewMouseEntered(VLDragImageView *view) override;
    void dragImageViewMouseExited(VLDragImageView *view) override;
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
    void handOver(const QStringList &paths);
    void removeResultButton();
    void updateWindowMask();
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
    QPointer<VLHelpCenterWindowController> m_helpCenterWindowController;
    QTimer m_resultPause;

    RingMode m_ringMode = ControlRing;
    QList<VLDesktopControlItem> m_controlItemList;
    QList<VLLanguage> m_sourceLanguageList;
    QList<VLLanguage> m_destinationLanguageList;
    qint64 m_srcLanguageIndex = -1;
    qint64 m_tgtLangaugeIndex = -1;
    QString m_translatedFileDirectory;
    QStringList m_resultPaths;
};
