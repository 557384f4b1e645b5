#pragma once

#include "app/l10n/VLLocalizable.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;
class VLMainDataModel;

// Base of every view controller. It owns its view, made on first use: createView() gives the
// bare view and viewDidLoad() (run once) loads the form named after the concrete class with its
// setupUi. The host places the view in its own layout; the view still goes with the controller.
class VLBasicViewController : public QObject, public VLLocalizable
{
    Q_OBJECT
    VL_LOCALIZED(VLBasicViewController)
public:
    explicit VLBasicViewController(QObject *parent = nullptr);
    ~VLBasicViewController() override;

    QString nibName() const { return localizationClassName(); }

    QWidget *view();
    bool isViewLoaded() const { return m_loaded; }
    // The view currently sits in a parent view.
    bool isShowUpInCurrentView() const;

    VLMainDataModel *mainDataModel() const;

    // The six sentence-filter labels, in the order of the filter combo box.
    QStringList checkArray() const;
    // Each filter label with the server's filter value.
    QMap<QString, QString> searchDictionary() const;

    void onNSViewFocusDidChangeNotificationArrived(QWidget *object) { changeFocusToView(object); }
    virtual void changeFocusToView(QWidget *) {}

protected:
    virtual QWidget *createView();
    virtual void viewDidLoad() {}
    // The view's non-spontaneous show and hide: it was shown or hidden by the application,
    // not by the window being minimised or restored.
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    bool m_loaded = false;
};
