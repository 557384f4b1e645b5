#pragma once

#include "VLCommentRowView.h"
#include "VLFirstCommentRowView.h"
#include "VLSentenceEditCellView.h"
#include "VLSentenceRowModel.h"
#include "VLSentenceSaver.h"
#include "VLTranslateRowView.h"

#include "app/ui/VLBasicTableController.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class VLSentenceTableModel;
class VLTaskDetailTableViewController;

class VLTaskDetailTableViewControllerDelegate
{
public:
    virtual ~VLTaskDetailTableViewControllerDelegate() = default;
    // A target was saved or a comment added or deleted: reload the current page. The host calls
    // endEditing() before it replaces the rows (setSentencePage()).
    virtual void onReloadTableView(VLTaskDetailTableViewController *table) = 0;
};

// The sentence table of a task page: number, source, target and score of each sentence, the
// target editable in place and saved when its edit ends, and under one sentence either its
// comments or its memory matches as rows of their own.
//
// Host contract. Before the view loads: delegate, fontSize, columns (4), columnName ("1" to
// "4"), widArray and titleName. After every page load: endEditing(), setSentencePage() with the
// page the host keeps too (the same object: a saved target is seen by both), the two language
// numbers, clearStatusMethod() and reloadData(). A font change: setFontSize(), reloadData().
//
// An edit is never lost: every reload ends a running edit first and saves it as a focus loss
// would; a save that has started is sent even when the table goes away (never after logout);
// the reload a save asks for waits while the user types in the table.
class VLTaskDetailTableViewController : public VLBasicTableController,
                                        public VLSentenceEditCellViewDelegate,
                                        public VLFirstCommentRowViewDelegate,
                                        public VLCommentRowViewDelegate,
                                        public VLTranslateRowViewDelegate
{
    Q_OBJECT
    VL_LOCALIZED(VLTaskDetailTableViewController)
public:
    explicit VLTaskDetailTableViewController(QObject *parent = nullptr);
    ~VLTaskDetailTableViewController() override;

    // Not owned; a delegate that is a QObject is forgotten when it goes.
    VLTaskDetailTableViewControllerDelegate *delegate() const;
    void setDelegate(VLTaskDetailTableViewControllerDelegate *delegate);

    // The page's rows and fragment ids, shared with the host page: a saved target shows there at once.
    VLSentencePageRef sentencePage() const { return m_rows.page(); }
    void setSentencePage(VLSentencePageRef page);
    QString srcLanguageNo() const { return m_srcLanguageNo; }
    void setSrcLanguageNo(const QString &no) { m_srcLanguageNo = no; }
    QString tgtLanguageNo() const { return m_tgtLanguageNo; }
    void setTgtLanguageNo(const QString &no) { m_tgtLanguageNo = no; }
    // The task the rows belong to. Targets of it that an earlier session of the signed-in
    // account ended under come back as not saved.
    QString taskId() const { return m_taskId; }
    void setTaskId(const QString &taskId);

    // The edit state.
    const VLSentenceRowModel &rowModel() const { return m_rows; }
    int editingRow() const { return m_rows.editingRow; }
    bool isEditing() const { return m_rows.isEditing; }
    bool isAddingComment() const { return m_rows.isAddingComment; }
    bool isFirstComment() const { return m_rows.isFirstComment; }
    bool isTranslating() const { return m_rows.isTranslating; }
    int translateRowCount() const { return m_rows.translateRowCount; }
    int lastCommentRowCount() const { return m_rows.lastCommentRowCount(); }
    QList<VLSentenceMatch> translateDataArray() const { return m_rows.translateDataArray; }
    bool isBusy() const { return m_isBusy; }
    QString editingText() const { return m_editingText; }
    QString memoryId() const;
    qint64 memoryDomain() const;

    int commentRowCount() const { return m_rows.commentRowCount(); }
    int countOfCommentWithRow(int sentence) const { return m_rows.countOfCommentWithRow(sentence); }
    void clearStatusMethod();

    // Ends the focused target's edit exactly as a focus loss would (saving a changed text).
    // Hosts call it before they replace the rows or drop the table.
    void endEditing();
    // Saves started and not yet answered. A host that loads rows the user has just edited
    // waits for savesDidSettle(), so that the rows it gets hold the saved texts.
    int savesInFlight() const { return m_savesInFlight; }
    // Rebuilds every row; ends a running edit first. A target that has the focus has it
    // again after the rebuild.
    void reloadData() override;

    // Targets whose save failed or gave up keep their text, marked, by sentence id, also over
    // reloads; leaving such a target again saves it again.
    bool hasUnsentText() const { return !m_unsent.isEmpty() || m_unsentComment.has_value(); }
    // Before a page, task or filter change takes the rows: asks when a target is not saved
    // (VLOpenWork) and runs `leave` unless the user stays; the unsent texts then go.
    void askBeforeLeavingRows(std::function<void()> leave, std::function<void()> stayed = {});
    // A way out of the rows: ends the running edit, waits (under the overlay over `covered`)
    // until its save has been answered or has given up, then asks as askBeforeLeavingRows
    // does. `stayed` runs when the user stays. Nothing runs when the session ends meanwhile.
    void leaveRows(QWidget *covered, std::function<void()> leave, std::function<void()> stayed = {});

    // The comment and match areas under sentence `sentence`.
    void onAddCommentRowMethodWithRow(int sentence);
    void onDeleteCommentRowMethodWithRow(int sentence);
    void onAddTranslateRowMethodWithRow(int sentence);
    void onDeleteTranslateRowMethodWithRow(int sentence);
    // Fetches the matches of sentence editingRow; `done` gets whether they came.
    void getTranslateMemoryListWith(std::function<void(bool)> done);

    // The target cell of a sentence; made when asked and the sentence is on the page.
    VLSentenceEditCellView *cellForSentence(int sentence, bool makeIfNecessary);
    // The row view of an inserted row; null for a sentence row.
    QWidget *rowViewAtRow(int row) const;
    // The table row a cell or row view stands in; -1 when it is not in the table.
    int rowForView(const QWidget *view) const;
    // The height the row gets from the row model at the table's current widths.
    double heightOfRowAt(int row) const;
    // H(text, width) in the system font of that point size, wrapped as VLTextWrap wraps it.
    static double textHeight(const QString &text, double width, double pointSize);

    // VLSentenceEditCellViewDelegate
    void onSentenceEditCellViewButtonActionWith(VLSentenceEditCellView *cell, int buttonIndex) override;
    void onFinishedTextViewEditWith(VLSentenceEditCellView *cell, VLTextView *textView) override;
    void onStartTextViewEditWith(VLSentenceEditCellView *cell, VLTextView *textView) override;
    bool onMoveFocusFromCell(VLSentenceEditCellView *cell, bool forward, bool byArrow) override;
    // VLFirstCommentRowViewDelegate
    void submitButtonDidClickWith(VLFirstCommentRowView *rowView) override;
    void submitAtEndWith(VLFirstCommentRowView *rowView) override;
    void onNotifyTextViewBecomeResponderWith(VLFirstCommentRowView *rowView) override;
    void onNotifyTextViewResignResponderWith(VLFirstCommentRowView *rowView) override;
    // VLCommentRowViewDelegate
    void addCommentRowViewWith(VLCommentRowView *rowView) override;
    void deleteCommentRowViewWith(VLCommentRowView *rowView) override;
    // VLTranslateRowViewDelegate
    void onVLTranslateRowViewDelegateWith(VLTranslateRowView *rowView, const QString &text) override;

Q_SIGNALS:
    // The last save in flight was answered (or its chain ended otherwise).
    void savesDidSettle();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class VLSentenceTableModel;

    int targetColumn() const;
    // Scrolls the sentence's target into view and gives it the focus; false when it is not on
    // the page.
    bool focusTarget(int sentence, Qt::FocusReason reason);
    QModelIndex modelIndex(int row, int column) const;
    VLSentenceRowModel::Geometry geometry() const;
    void updateHeights();
    void scheduleHeights();
    void ensureVisibleCells();
    VLSentenceEditCellView *makeCell(int row, int sentence);
    void setUpInsertedRow(int row);
    void insertRows(int first, int count);
    // Removes the area rows on screen, wherever they stand, changing the flags meanwhile.
    void hideArea(const std::function<void()> &changeState);
    void placeView(int row, int column, QWidget *view);
    QWidget *hostArea() const;
    void showAlertLater(const QString &key);
    void titleCommentButton(VLSentenceEditCellView *cell, int count);

    void startSave(const VLSentenceSaver::Capture &save, bool reloadWhenAnswered);
    void saveWasAnswered(const VLSentenceSaver::Capture &save, VLSentenceSaver::Outcome outcome,
                         bool reloadWhenAnswered);
    void holdUnsentText();
    void requestReload();
    bool userIsTyping() const;
    void matchesButton(VLSentenceEditCellView *cell, bool anotherSentence);
    void commentsButton(bool anotherSentence);
    void putTextInTarget(VLSentenceEditCellView *cell, const QString &text);
    // `atEnd`: sent because its window or the session ends; it counts as a save in flight,
    // and a failure keeps the text as unsent.
    void sendComment(const QString &id, const QString &note, const std::optional<QString> &segId, bool create,
                     bool atEnd = false);
    void holdUnsentComment();

    VLSentenceRowModel m_rows;
    VLSentenceTableModel *m_model = nullptr;
    // The table view, which may go before this controller when a host deletes its views first.
    QPointer<VLOnlyPopulateTableView> m_table;
    VLTaskDetailTableViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QString m_srcLanguageNo;
    QString m_tgtLanguageNo;
    QString m_taskId;
    bool m_isBusy = false;
    int m_savesInFlight = 0;
    QString m_editingText;
    // "Use" or "Copy source" on a cell without focus: the text the edit started from.
    std::optional<std::pair<int, QString>> m_keptEditingText;
    std::shared_ptr<VLSentenceSaver::Memory> m_memory;
    // The session of the last edit start; a deleted session reads as null, never as the current one.
    QPointer<KRSession> m_editSession;
    bool m_editSessionKnown = false;
    QHash<int, QPointer<VLSentenceEditCellView>> m_cells;
    // The saves that failed or gave up, by sentence id.
    QHash<QString, VLSentenceSaver::Capture> m_unsent;
    // A comment sent at the end that did not reach the server: the sentence id and its text.
    std::optional<std::pair<QString, QString>> m_unsentComment;
    QPointer<QWidget> m_commentHolder;
    QHash<const QWidget *, QPersistentModelIndex> m_viewIndex;
    bool m_reloadPending = false;
    bool m_resetting = false;
    // The sentence whose target had the focus last; Tab into the table goes back to it.
    int m_focusedSentence = -1;
    bool m_heightsScheduled = false;
    quint64 m_generation = 0;
    mutable QHash<QString, double> m_heightCache;
};
