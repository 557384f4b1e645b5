#pragma once

#include "VLModalHost.h"

#include <QDialog>

class QCheckBox;

// The window of one alert: icon, message, informative text, check boxes and buttons. All text
// is plain text. Buttons answer 1000, 1001, … in the request's order, the first one the
// default; Escape answers the second button (the cancel of the two-button alerts), or the
// only one; the title-bar close answers VLModalResponse::Stop when the request shows it.
class VLAlertDialog final : public QDialog
{
    Q_OBJECT
public:
    VLAlertDialog(const VLAlertRequest &request, QWidget *parent);

    QList<bool> checkStates() const;
    const QList<QCheckBox *> &checkBoxWidgets() const { return m_boxWidgets; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void boxClicked(qsizetype index);

    VLAlertRequest m_request;
    QList<QCheckBox *> m_boxWidgets;
    bool m_closingFromTitleBar = false;
};
