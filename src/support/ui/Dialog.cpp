/*
 * Shows one text box with two buttons and leaves the meaning of both to textEntry. setUp stores
 * the request and dresses the dialog for one use; each click then passes that request and the
 * typed text on, and the answer decides whether the dialog closes, gets a new text or shows a
 * reason. Call setUp before each showing, since the request and texts of the last use remain
 * otherwise.
 */
#include "support/ui/Dialog.h"

#include "platform/prompts.h"
#include "shell/shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Change Fixture Name"));
    Label1 = new QLabel(QStringLiteral("Please enter new name for fixture"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    lblProblem = new QLabel(this);
    lblProblem->setObjectName(QStringLiteral("lblProblem"));
    lblProblem->setWordWrap(true);
    lblProblem->setStyleSheet(QStringLiteral("QLabel#lblProblem { color: red; }"));
    lblProblem->hide();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Neither button may become the dialog's default: Enter in the box would then click it in
    // addition to the returnPressed connection below, and the action would run twice.
    OKButton->setAutoDefault(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Text1);
    layout->addWidget(lblProblem);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &Dialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &Dialog::CancelButton_Click);
    // Enter in the box does what OK does.
    connect(Text1, &QLineEdit::returnPressed, this, &Dialog::OKButton_Click);
}

void Dialog::setUp(const textEntry::Request& r, const QString& caption, const QString& label, const QString& text) {
    request = r;
    // Choosing a schedule, OK browses for it and Cancel saves it.
    const bool schedule = r.dialogMode == textEntry::editScheduleShortcut;
    OKButton->setText(schedule ? textEntry::browseCaption : QStringLiteral("OK"));
    CancelButton->setText(schedule ? textEntry::saveCaption : QStringLiteral("Cancel"));
    setWindowTitle(caption);
    Label1->setText(label);
    Text1->setText(text);
    // With the whole text selected and the box focused, the first key typed replaces the old name.
    Text1->selectAll();
    Text1->setFocus();
    // A reason left from an earlier use must not greet the next one.
    lblProblem->clear();
    lblProblem->hide();
}

void Dialog::OKButton_Click() {
    const textEntry::Result r = textEntry::OKButton_Click(request, Text1->text());
    // The text is set before close is looked at, because browsing returns a text while the dialog
    // stays open.
    if (r.text) Text1->setText(*r.text);
    if (r.close) {
        accept();
        return;
    }
    // An empty problem also clears and hides the reason of the previous try. A real one is shown
    // under the box first, so it is still there after the message box is dismissed.
    lblProblem->setText(r.problem);
    lblProblem->setVisible(!r.problem.isEmpty());
    if (!r.problem.isEmpty()) shell().prompts().messageBox(r.problem);
}

// Both branches close the dialog; the result code tells the caller whether something was kept.
void Dialog::CancelButton_Click() {
    if (textEntry::CancelButton_Click(request, Text1->text())) accept();
    else reject();
}
