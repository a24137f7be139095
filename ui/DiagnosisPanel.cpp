/*
 * Fills a dockable table with the problems of a diagnosis and turns a double-click on a row into
 * PlaceChosen. The panel owns the problem vector; each row keeps its index there for the
 * double-click and a pointer into it for sorting, so ShowProblems replaces rows and vector
 * together. Above the table a button can hold one offered action, which the next ShowProblems
 * withdraws.
 */
#include "DiagnosisPanel.h"

#include "Codec.h"
#include "QtText.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <tuple>

namespace vorkant {
namespace {

enum : int { ColumnSeverity, ColumnFile, ColumnPlace, ColumnText };
// Set on column 0 of a row: the problem's index in Problems, which stays right however the rows
// are sorted.
constexpr int ProblemRole = Qt::UserRole;

// The place column orders by line, the file column by file and line, the others by their texts.
class TProblemItem : public QTreeWidgetItem {
public:
  TProblemItem(const tProblem& problem, int index) : Problem(&problem) {
    setData(0, ProblemRole, index);
  }

  bool operator<(const QTreeWidgetItem& other) const override {
    const tProblemPlace& a = Problem->Place;
    const tProblemPlace& b = static_cast<const TProblemItem&>(other).Problem->Place;
    switch (treeWidget()->sortColumn()) {
    case ColumnFile:
      return std::tie(a.File, a.Line, a.LineColumn) < std::tie(b.File, b.Line, b.LineColumn);
    case ColumnPlace:
      return std::tie(a.Line, a.LineColumn) < std::tie(b.Line, b.LineColumn);
    default:
      return QTreeWidgetItem::operator<(other);
    }
  }

private:
  const tProblem* Problem;
};

QString SeverityText(tSeverity severity) {
  return severity == tSeverity::Error ? QStringLiteral("ошибка") : QStringLiteral("предупреждение");
}

// A line of 0 and an empty row name are left out, so a problem with neither has an empty place;
// with both, a comma joins them.
QString PlaceText(const tProblemPlace& place) {
  QStringList parts;
  if (place.Line > 0) parts << QStringLiteral("строка %1").arg(place.Line);
  if (!place.Row.empty()) parts << QStringLiteral("«%1»").arg(ToQt(place.Row));
  return parts.join(QStringLiteral(", "));
}

} // namespace

TDiagnosisPanel::TDiagnosisPanel(QWidget* parent)
    : QDockWidget(QStringLiteral("Проверка данных"), parent), btnOffer(new QPushButton),
      edFilter(new QLineEdit), lvProblems(new QTreeWidget) {
  setObjectName("dwDiagnosis");
  btnOffer->setObjectName("btnOffer");
  btnOffer->hide();
  edFilter->setObjectName("edProblemFilter");
  edFilter->setPlaceholderText(QStringLiteral("Фильтр"));
  edFilter->setClearButtonEnabled(true);
  lvProblems->setObjectName("lvProblems");
  lvProblems->setRootIsDecorated(false);
  lvProblems->setHeaderLabels({QStringLiteral("Вид"), QStringLiteral("Файл"),
                               QStringLiteral("Место"), QStringLiteral("Текст")});
  lvProblems->setSortingEnabled(true);
  lvProblems->sortByColumn(ColumnFile, Qt::AscendingOrder);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(btnOffer);
  layout->addWidget(edFilter);
  layout->addWidget(lvProblems);
  setWidget(body);
  connect(edFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  connect(btnOffer, &QPushButton::clicked, this, [this] {
    // Run from a copy: what it shows replaces the offer, and with it the stored action.
    if (const std::function<void()> offered = Offered) offered();
  });
  connect(lvProblems, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    emit PlaceChosen(Problems[static_cast<size_t>(item->data(0, ProblemRole).toInt())].Place);
  });
}

void TDiagnosisPanel::ShowProblems(std::vector<tProblem> problems,
                                   const std::filesystem::path& folder) {
  btnOffer->hide();
  Offered = nullptr;
  // The rows go first, as they point into the vector that the next line replaces.
  lvProblems->clear();
  Problems = std::move(problems);
  const QString prefix = ToQt(PathText(folder)) + QLatin1Char('/');
  QList<QTreeWidgetItem*> items;
  for (size_t i = 0; i < Problems.size(); ++i) {
    const tProblem& problem = Problems[i];
    // When the folder reads /game, the file /game/txt/a.ini is shown as txt/a.ini, and a file
    // elsewhere keeps its whole path. The slash at the end of the prefix stops /game2/a.ini from
    // matching.
    QString file = ToQt(problem.Place.File);
    if (file.startsWith(prefix)) file.remove(0, prefix.size());
    // The vector does not grow while its rows are shown, so the pointer to its element stays
    // valid.
    auto* item = new TProblemItem(problem, static_cast<int>(i));
    item->setText(ColumnSeverity, SeverityText(problem.Severity));
    item->setText(ColumnFile, file);
    item->setText(ColumnPlace, PlaceText(problem.Place));
    item->setText(ColumnText, ToQt(problem.Text));
    items << item;
  }
  lvProblems->addTopLevelItems(items);
  lvProblems->header()->resizeSections(QHeaderView::ResizeToContents);
  // New rows start out visible, so the filter text still in the box has to be applied to them.
  ApplyFilter();
}

void TDiagnosisPanel::Offer(const QString& text, std::function<void()> diagnose) {
  Offered = std::move(diagnose);
  btnOffer->setText(text);
  btnOffer->show();
}

void TDiagnosisPanel::ApplyFilter() {
  const QString filter = edFilter->text();
  for (int i = 0; i < lvProblems->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lvProblems->topLevelItem(i);
    bool shown = filter.isEmpty();
    for (int column = 0; column < lvProblems->columnCount() && !shown; ++column)
      shown = item->text(column).contains(filter, Qt::CaseInsensitive);
    item->setHidden(!shown);
  }
}

} // namespace vorkant
