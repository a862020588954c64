#include "passage/ui/frmroutehistory.h"

#include "core/route_records.h"
#include "core/route_state.h"
#include "passage/ui/passage_windows.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmroutehistory::frmroutehistory(const RouteState& route, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmroutehistory"));
    setWindowTitle(QStringLiteral("Calculation History"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    lsthistresults = new QListWidget(this);
    lsthistresults->setObjectName(QStringLiteral("lsthistresults"));
    lsthistresults->setMinimumSize(560, 280);
    QFont f = lsthistresults->font();
    f.setPointSizeF(8.25);
    lsthistresults->setFont(f);
    PassageWindows::SetUpResultList(lsthistresults);
    top->addWidget(lsthistresults);
    auto* row = new QHBoxLayout;
    Option1 = new QRadioButton(QStringLiteral("Copy/Print all"), this);
    Option2 = new QRadioButton(QStringLiteral("Selected"), this);
    cmdClipboardCopy = new QPushButton(QStringLiteral("Copy"), this);
    cmdPrint = new QPushButton(QStringLiteral("Print"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    row->addWidget(Option1);
    row->addWidget(Option2);
    row->addStretch();
    row->addWidget(cmdClipboardCopy);
    row->addWidget(cmdPrint);
    row->addWidget(cmdOK);
    top->addLayout(row);
    connect(cmdClipboardCopy, &QPushButton::clicked, this, &frmroutehistory::cmdClipboardCopy_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmroutehistory::cmdPrint_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    Option1->setChecked(true);
    lsthistresults->clear();
    lsthistresults->addItems(route.CalcHistory);
}

QStringList frmroutehistory::lines() const
{
    return PassageWindows::ListLines(lsthistresults, !Option1->isChecked());
}

void frmroutehistory::cmdClipboardCopy_Click()
{
    PassageWindows::CopyLines(lines());
}

void frmroutehistory::cmdPrint_Click()
{
    PassageWindows::PrintLines(lines(), this);
}
