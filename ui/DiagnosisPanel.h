#pragma once
// The problems of a diagnosis in a dockable panel: one line each with its severity, file, place
// and text, sorted by any column and filtered by a text; a double-click asks for its place to be
// shown.

#include "KVDDiagnosis.h"

#include <QDockWidget>
#include <filesystem>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vorkant {

class TDiagnosisPanel : public QDockWidget {
  Q_OBJECT

public:
  explicit TDiagnosisPanel(QWidget* parent = nullptr);

  // Replaces the problems listed; their files are named from folder on.
  void ShowProblems(std::vector<tProblem> problems, const std::filesystem::path& folder);
  // Offers above the list, with that text, what diagnose does when the user takes the offer;
  // listing problems withdraws it.
  void Offer(const QString& text, std::function<void()> diagnose);

signals:
  void PlaceChosen(const vorkant::tProblemPlace& place);

private:
  QPushButton* btnOffer;
  QLineEdit* edFilter;
  QTreeWidget* lvProblems;
  std::function<void()> Offered;
  std::vector<tProblem> Problems;

  void ApplyFilter();
};

} // namespace vorkant
