/*
 * Lazy view ownership for view controllers: view() builds the view once through the virtual
 * createView(), applies the palette, installs the controller as the view's event filter and then
 * calls viewDidLoad(), so the view exists by the time that hook runs. The filter turns the view's
 * non-spontaneous Show and Hide into viewDidAppear() and viewWillDisappear(). The destructor hides
 * the view and schedules its deletion, even when a host layout holds it.
 */
#include "VLBasicViewController.h"

#include "app/state/VLMainDataModel.h"
#include "app/ui/VLKeyboardAccess.h"
#include "app/ui/VLPalette.h"

#include <QEvent>
#include <QWidget>

VLBasicViewController::VLBasicViewController(QObject *parent) : QObject(parent)
{
    VLKeyboardAccess::ensure();
}

VLBasicViewController::~VLBasicViewController()
{
    // m_view is a QPointer, so a view its parent has already destroyed reads as null here and is
    // left alone.
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
}

QWidget *VLBasicViewController::view()
{
    if (!m_loaded) {
        // Set before createView(), so a null result is never retried and a call to view() from
        // viewDidLoad() returns the view already made.
        m_loaded = true;
        m_view = createView();
        // A view is often made and polished before it joins its window; a style sheet fixes the
        // palette it finds then, so it starts from the client's own.
        VLPalette::apply(m_view);
        if (m_view)
            m_view->installEventFilter(this);
        viewDidLoad();
    }
    return m_view.data();
}

bool VLBasicViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && !event->spontaneous()) {
        if (event->type() == QEvent::Show)
            viewDidAppear();
        else if (event->type() == QEvent::Hide)
            viewWillDisappear();
    }
    // The filter only observes: every event is passed on.
    return QObject::eventFilter(watched, event);
}

bool VLBasicViewController::isShowUpInCurrentView() const
{
    // Any parent widget counts, visible or not; a top-level or unplaced view gives false.
    return m_view && m_view->parentWidget();
}

VLMainDataModel *VLBasicViewController::mainDataModel() const
{
    return VLMainDataModel::shareModel();
}

QWidget *VLBasicViewController::createView()
{
    return new QWidget;
}

QStringList VLBasicViewController::checkArray() const
{
    // The labels are looked up at each call; their order must match the combo box items.
    return {localizedStringForKey(QStringLiteral("SfitAll")),
            QStringLiteral("<75%"),
            QStringLiteral("100%"),
            QStringLiteral("75%--99%"),
            localizedStringForKey(QStringLiteral("SiftCommented")),
            localizedStringForKey(QStringLiteral("SiftNoComment"))};
}

QMap<QString, QString> VLBasicViewController::searchDictionary() const
{
    // The keys are the strings checkArray() returns, so a label read from the combo finds its
    // value; the two formatted entries have no place in checkArray(). QMap iterates by key order,
    // not combo order.
    return {
        {localizedStringForKey(QStringLiteral("SfitAll")), QString()},
        {QStringLiteral("<75%"), QStringLiteral("pipei_0")},
        {QStringLiteral("100%"), QStringLiteral("pipei_100")},
        {QStringLiteral("75%--99%"), QStringLiteral("pipei_1")},
        {localizedStringForKey(QStringLiteral("SiftCommented")), QStringLiteral("pizhu_1")},
        {localizedStringForKey(QStringLiteral("SiftNoComment")), QStringLiteral("pizhu_0")},
        {localizedStringForKey(QStringLiteral("SiftFormattedPass")), QStringLiteral("geshi_1")},
        {localizedStringForKey(QStringLiteral("SiftFormattedNoPass")), QStringLiteral("geshi_0")},
    };
}
