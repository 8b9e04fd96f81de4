#include "app/lefttabplaceholders.h"

#include "core/numformat.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kIdsNotAvailableYet = 23864; // "%1: not available yet"
}

QLabel* AddNotAvailableLine(QWidget* page, const QString& name)
{
    QString text;
    FormatStringById1(text, kIdsNotAvailableYet, name);
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addStretch(1);
    return label;
}
