#pragma once

// The modal host of tests: answers alerts by their message key (or their text) and dialogs by
// their class, from a script, and records every text it was shown. Installed while it lives.
// Header-only, so the support library needs no widgets.

#include "app/ui/VLModalHost.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>

#include <functional>

class VLScriptedModalHost final : public VLModalHost
{
public:
    // Script answers that stand for Escape and for closing the alert's window: they give the
    // alert's stop response, as the real dialog does. An alert without one stays open (the run
    // records the refusal) and takes the next scripted answer, else ends unanswered.
    static constexpr qint64 PressEscape = -2000;
    static constexpr qint64 CloseWindow = -2001;

    struct AlertAnswer
    {
        qint64 response = VLModalResponse::FirstButton;
        // Tags of the check boxes clicked, in order, before the button.
        QList<qint32> clicks;
    };
    struct DialogAnswer
    {
        int result = QDialog::Accepted;
        // Runs with the dialog before it "closes": fill its fields as a user would.
        std::function<void(QDialog *)> act;
    };
    struct AlertRun
    {
        VLAlertRequest request;
        VLAlertAnswer answer;
        bool scripted = false;
        // Escape or a window close was scripted and the alert refused it.
        bool refusedStop = false;
    };
    struct DialogRun
    {
        QString dialogClass;
        QStringList texts;
        int result = QDialog::Rejected;
        bool scripted = false;
    };

    VLScriptedModalHost() { VLModalHost::setCurrent(this); }
    ~VLScriptedModalHost() override { VLModalHost::setCurrent(nullptr); }
    VLScriptedModalHost(const VLScriptedModalHost &) = delete;
    VLScriptedModalHost &operator=(const VLScriptedModalHost &) = delete;

    // Answers are used in order; the last one stays for further runs. Unscripted alerts get
    // their first button, unscripted dialogs QDialog::Rejected.
    void answerAlert(const QString &key, AlertAnswer answer) { m_alertAnswers[key].append(std::move(answer)); }
    void answerAlert(const QString &key, qint64 response) { answerAlert(key, AlertAnswer{response, {}}); }
    void answerDialog(const QString &dialogClass, DialogAnswer answer)
    {
        m_dialogAnswers[dialogClass].append(std::move(answer));
    }
    // Runs inside every modal run, as the nested event loop would deliver work.
    void setDuringModal(std::function<void()> work) { m_duringModal = std::move(work); }

    VLAlertAnswer runAlert(const VLAlertRequest &request) override
    {
        AlertRun run;
        run.request = request;
        QList<VLAlertCheckBox> boxes = request.checkBoxes;
        AlertAnswer answer;
        if (const std::optional<AlertAnswer> scripted = take(m_alertAnswers, request.scriptKey())) {
            answer = *scripted;
            run.scripted = true;
        }
        if (isStopGesture(answer.response)) {
            if (const std::optional<qint64> stop = request.stopResponse()) {
                answer.response = *stop;
            } else {
                run.refusedStop = true;
                const std::optional<AlertAnswer> next = take(m_alertAnswers, request.scriptKey());
                answer = next && !isStopGesture(next->response) ? *next : AlertAnswer{VLModalResponse::Abort, {}};
            }
        }
        for (const qint32 tag : std::as_const(answer.clicks)) {
            for (qsizetype i = 0; i < boxes.size(); ++i) {
                if (boxes.at(i).tag == tag) {
                    VLAlertRequest::clickCheckBox(boxes, i);
                    break;
                }
            }
        }
        if (m_duringModal)
            m_duringModal();
        run.answer.response = answer.response;
        for (const VLAlertCheckBox &box : std::as_const(boxes))
            run.answer.checkStates.append(box.checked);
        m_alerts.append(run);
        return run.answer;
    }

    int runDialog(QDialog *dialog, const QString &dialogClass) override
    {
        DialogRun run;
        run.dialogClass = dialogClass;
        if (dialog)
            run.texts = textsOf(dialog);
        DialogAnswer answer{QDialog::Rejected, {}};
        if (const std::optional<DialogAnswer> scripted = take(m_dialogAnswers, dialogClass)) {
            answer = *scripted;
            run.scripted = true;
        }
        if (dialog && answer.act)
            answer.act(dialog);
        if (m_duringModal)
            m_duringModal();
        run.result = answer.result;
        if (dialog)
            dialog->setResult(answer.result);
        m_dialogs.append(run);
        return answer.result;
    }

    void terminateApplication() override { ++m_terminations; }

    const QList<AlertRun> &alerts() const { return m_alerts; }
    const QList<DialogRun> &dialogs() const { return m_dialogs; }
    int terminations() const { return m_terminations; }
    const AlertRun &lastAlert() const { return m_alerts.constLast(); }

    // Every text shown in an alert: message, informative text, label, buttons, check boxes.
    static QStringList textsOf(const VLAlertRequest &request)
    {
        QStringList texts{request.messageText, request.informativeText, request.accessoryLabel};
        texts.append(request.buttons);
        for (const VLAlertCheckBox &box : request.checkBoxes)
            texts.append(box.title);
        texts.removeAll(QString());
        return texts;
    }
    // Every text of a dialog: its title, labels, buttons and fields.
    static QStringList textsOf(const QWidget *dialog)
    {
        QStringList texts{dialog->windowTitle()};
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            texts.append(label->text());
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            texts.append(button->text());
        for (const QLineEdit *field : dialog->findChildren<QLineEdit *>())
            texts.append(field->text());
        texts.removeAll(QString());
        return texts;
    }
    QStringList texts() const
    {
        QStringList all;
        for (const AlertRun &run : m_alerts)
            all.append(textsOf(run.request));
        for (const DialogRun &run : m_dialogs)
            all.append(run.texts);
        return all;
    }

    void clear()
    {
        m_alerts.clear();
        m_dialogs.clear();
        m_terminations = 0;
    }

private:
    static bool isStopGesture(qint64 response) { return response == PressEscape || response == CloseWindow; }

    template <class Answer>
    static std::optional<Answer> take(QHash<QString, QList<Answer>> &answers, const QString &key)
    {
        auto it = answers.find(key);
        if (it == answers.end() || it->isEmpty())
            return std::nullopt;
        return it->size() > 1 ? it->takeFirst() : it->constFirst();
    }

    QHash<QString, QList<AlertAnswer>> m_alertAnswers;
    QHash<QString, QList<DialogAnswer>> m_dialogAnswers;
    std::function<void()> m_duringModal;
    QList<AlertRun> m_alerts;
    QList<DialogRun> m_dialogs;
    int m_terminations = 0;
};
