#pragma once
// The troops of the units page as a chart: one point per listed troop, its recruitment cost
// across and, upward, its rating or one of its five statistics, as a choice above the chart
// offers. Points are coloured by troop class, one legend entry per class listed. When the troops
// are compared with base data, an arrow leads from a changed troop's base point to its point now,
// and a troop the base lacks is ringed. The chart knows troops by their table positions and
// nothing of the data set.
//
// The chart's axes, grid and legend are the toolkit's; the points are drawn by one item over the
// plot, since a series makes a graphics item per point, too slow for thousands of troops.

#include "UnitRatings.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QChart;
class QComboBox;
class QScatterSeries;
class QValueAxis;

namespace vorkant {

// The values a troop is placed by.
struct TTroopPlace {
  double Cost;
  tUnitValues Values;
};

struct TTroopPoint {
  int Position;     // in the unit table
  std::string Name; // the plural name in Windows-1251, shown on hovering
  int Class;        // index into the class captions
  TTroopPlace Now;
  std::optional<TTroopPlace> Base; // when compared, and the base has the troop
  bool New = false;                // compared, and the base lacks the troop
};

// A line of the chart in its values: from a troop's base point to its point now.
struct TChartArrow {
  QPointF From, To;
};

class TTroopChart : public QWidget {
  Q_OBJECT

public:
  // Value 0 to 4 are the statistics, 5 the rating.
  static constexpr int RatingValue = 5;

  explicit TTroopChart(QWidget* parent = nullptr);

  // The axis and legend texts: the cost column's caption, the six values' and the classes'.
  void SetCaptions(const QString& cost, const QStringList& values, const QStringList& classes);
  // The troops anew, in list order.
  void ShowTroops(std::vector<TTroopPoint> troops);
  // The troop shown highlighted; none for no troop.
  void SetSelected(std::optional<int> position);
  // The value shown upward.
  void ShowValue(int value);
  int ShownValue() const;

  // What is drawn, for whoever checks it: the point of every troop, in list order, and the
  // arrows of the changed troops.
  QChart& Chart() const;
  const std::vector<QPointF>& Points() const { return TroopPoints; }
  const std::vector<TChartArrow>& Arrows() const { return ArrowLines; }
  // The point of the troop at a position where the chart shows it, in the chart's values.
  std::optional<QPointF> PointOf(int position) const;
  // Where the chart's view shows that troop's point; outside the view for a troop not shown.
  QPoint ViewPositionOf(int position) const;
  // The troops whose points are under a place of the view, the nearest first; a click chooses
  // the first.
  std::vector<const TTroopPoint*> TroopsAt(QPoint viewPosition) const;
  // The hint shown there: each troop's name and values; empty where no troop is.
  QString TextAt(QPoint viewPosition) const;
  QWidget& ViewWidget() const;

signals:
  // A click on a troop's point.
  void TroopClicked(int position);

private:
  class TOverlay;
  class TView;
  QComboBox* cbValue;
  TView* View;
  QValueAxis* AxisX;
  QValueAxis* AxisY;
  // Empty: the legend's entries.
  std::vector<QScatterSeries*> ClassSeries;
  std::vector<QImage> ClassMarkers;
  TOverlay* Overlay;
  std::vector<TTroopPoint> Troops;
  std::optional<int> Selected;
  // Of the value shown: each troop's point, the arrows, the points of new troops.
  std::vector<QPointF> TroopPoints;
  std::vector<TChartArrow> ArrowLines;
  std::vector<QPointF> NewTroops;

  void AddSaveActions();
  QPointF PlaceOf(const TTroopPlace& place) const;
  // Where a point of values is drawn in the chart's scene.
  QPointF ScenePosition(const QPointF& value) const;
  void Replot();
  void FitAxes();
  QString TroopText(const TTroopPoint& troop) const;
  enum class TImage { Png, Svg };
  void SaveImage(TImage kind);
  bool WriteSvg(const QString& file) const;
};

} // namespace vorkant
