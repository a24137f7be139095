/*
 * Plots troops as points, cost across and a chosen value up, with a ring on the selected troop and
 * arrows from base places to present ones. The chart supplies axes, grid and legend, while the
 * points are painted by an overlay item in the same scene. SetCaptions has to run before
 * ShowTroops, because series and marker images are looked up by troop class. Replot derives the
 * points, arrows and axis ranges from the troops, then has the overlay repainted. Painting, hints
 * and clicks turn values into scene positions through the same function, so they agree on where a
 * troop is.
 */
#include "TroopChart.h"

#include "Dialogs.h"
#include "QtText.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace vorkant {
namespace {

// The diameter of a troop's circle; the ring of a new troop uses the same number as its radius.
constexpr qreal MarkerSize = 7;
constexpr qreal SelectedMarkerSize = 13;
// How near to a point, in pixels, the mouse must be to be on it.
constexpr qreal PointReach = 5;
// The length of the two sides of an arrow head that meet at its tip.
constexpr qreal ArrowHead = 8;

// One colour per class, told apart on a light background.
const QColor ClassColours[] = {
    {31, 119, 180},  {255, 127, 14}, {44, 160, 44},   {214, 39, 40},
    {148, 103, 189}, {140, 86, 75},  {227, 119, 194}, {127, 127, 127},
    {188, 189, 34},  {23, 190, 207}, {0, 0, 128},     {128, 0, 0},
    {0, 128, 128},   {128, 128, 0},  {255, 0, 255},   {0, 0, 0},
};

QColor ClassColour(int troopClass) {
  // Classes beyond the sixteen colours start over: class 17 gets the colour of class 1.
  return ClassColours[static_cast<size_t>(troopClass) % std::size(ClassColours)];
}

// Images drawn at each point: a filled circle, and a ring round the selected troop.
QImage MarkerImage(const QColor& fill, const QPen& outline, qreal size) {
  // One spare pixel on each side holds the outer half of the outline. The selection ring of size
  // 13 gives a 15-pixel image: its circle runs from 1 to 14, and its pen, 2 wide, reaches 0 and
  // 15.
  const int side = static_cast<int>(std::ceil(size)) + 2;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(outline);
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(1, 1, size, size));
  return image;
}

// The range widened to whole steps of 1, 2 or 5 times a power of ten, about five of them, each
// with its grid line.
void SetNiceRange(QValueAxis& axis, qreal low, qreal high) {
  // Needs low below high, or the logarithm has no finite result. For 81 to 939 the rough step is
  // 171.6 and the power 100, so the step becomes 200, the range 0 to 1000, and there are 6 ticks.
  const qreal rough = (high - low) / 5;
  const qreal power = std::pow(10.0, std::floor(std::log10(rough)));
  qreal step = power;
  for (qreal factor : {2.0, 5.0, 10.0})
    if (step < rough) step = power * factor;
  const qreal first = std::floor(low / step) * step;
  const qreal last = std::ceil(high / step) * step;
  axis.setRange(first, last);
  // The quotient is a whole number apart from floating-point error, hence rounding instead of
  // truncation. One more tick than steps puts a line at both ends.
  axis.setTickCount(static_cast<int>(std::lround((last - first) / step)) + 1);
}

QString NumberText(double value) {
  return QString::number(value, 'g', 6);
}

} // namespace

// The troops' points, the ring of the selected one, the arrows of changed troops and the rings of
// new ones, drawn over the plot in one item.
class TTroopChart::TOverlay : public QGraphicsItem {
public:
  explicit TOverlay(TTroopChart& owner)
      : Owner(owner),
        SelectedMarker(MarkerImage(Qt::transparent, QPen(Qt::black, 2), SelectedMarkerSize)) {
    // Lifts the overlay above the chart, which keeps the default z value of 0.
    setZValue(10);
  }

  QRectF boundingRect() const override { return Owner.Chart().plotArea(); }

  // The bounds follow the chart's plot area and are not stored here, so the scene has to be told
  // to ask for them again.
  void Changed() {
    prepareGeometryChange();
    update();
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
    painter->setRenderHint(QPainter::Antialiasing);
    // A troop with zero cost can lie right on the axis; the clip cuts off the half of its marker
    // outside the plot.
    painter->setClipRect(boundingRect());
    // TroopPoints runs parallel to Troops: the same index means the same troop.
    for (size_t t = 0; t < Owner.Troops.size(); ++t)
      DrawImage(*painter, Owner.ClassMarkers[static_cast<size_t>(Owner.Troops[t].Class)],
                Owner.TroopPoints[t]);
    // The selection is a row position, which may belong to no listed troop; then no ring is drawn.
    if (const std::optional<QPointF> selected =
            Owner.Selected ? Owner.PointOf(*Owner.Selected) : std::nullopt)
      DrawImage(*painter, SelectedMarker, *selected);
    painter->setPen(QPen(QColor(200, 0, 0), 2));
    painter->setBrush(QColor(200, 0, 0));
    for (const TChartArrow& arrow : Owner.ArrowLines) DrawArrow(*painter, arrow);
    // Without this the rings would be filled with the arrows' red and hide the points under them.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor(0, 150, 0), 2));
    for (const QPointF& point : Owner.NewTroops)
      painter->drawEllipse(Owner.ScenePosition(point), MarkerSize, MarkerSize);
  }

private:
  TTroopChart& Owner;
  const QImage SelectedMarker;

  void DrawImage(QPainter& painter, const QImage& image, const QPointF& value) const {
    const QPointF at = Owner.ScenePosition(value);
    painter.drawImage(QPointF(at.x() - image.width() / 2.0, at.y() - image.height() / 2.0), image);
  }

  void DrawArrow(QPainter& painter, const TChartArrow& arrow) const {
    const QPointF from = Owner.ScenePosition(arrow.From);
    const QPointF to = Owner.ScenePosition(arrow.To);
    const QLineF line(from, to);
    // An arrow shorter than one unit is left out, as it has no useful direction for a head.
    if (line.length() < 1) return;
    painter.drawLine(line);
    // The angle points back from the tip to the start, and the head's sides open 0.45 radians,
    // about 26 degrees, to either side of it. For an arrow running right to (100, 0), the back
    // corners fall near (92.8, 3.5) and (92.8, -3.5).
    const double angle = std::atan2(from.y() - to.y(), from.x() - to.x());
    const double spread = 0.45;
    const QPointF head[] = {
        to,
        to + QPointF(std::cos(angle + spread), std::sin(angle + spread)) * ArrowHead,
        to + QPointF(std::cos(angle - spread), std::sin(angle - spread)) * ArrowHead,
    };
    painter.drawPolygon(head, 3);
  }
};

// The chart's view, which finds the troop under the mouse for a hint and a click.
class TTroopChart::TView : public QChartView {
public:
  TView(QChart* chart, TTroopChart& owner) : QChartView(chart), Owner(owner) {
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
  }

protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    QChartView::mouseMoveEvent(event);
    const QString text = Owner.TextAt(event->position().toPoint());
    if (text.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(event->globalPosition().toPoint(), text, this);
  }

  void mousePressEvent(QMouseEvent* event) override {
    QChartView::mousePressEvent(event);
    // The right button is left to the context menu with the save actions.
    if (event->button() != Qt::LeftButton) return;
    const auto troops = Owner.TroopsAt(event->position().toPoint());
    // The list is sorted by distance, so the first entry is the nearest troop.
    if (!troops.empty()) emit Owner.TroopClicked(troops.front()->Position);
  }

private:
  TTroopChart& Owner;
};

TTroopChart::TTroopChart(QWidget* parent)
    : QWidget(parent), cbValue(new QComboBox), AxisX(new QValueAxis), AxisY(new QValueAxis) {
  auto* chart = new QChart;
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->legend()->setAlignment(Qt::AlignRight);
  for (QValueAxis* axis : {AxisX, AxisY}) axis->setLabelFormat(QStringLiteral("%g"));
  chart->addAxis(AxisX, Qt::AlignBottom);
  chart->addAxis(AxisY, Qt::AlignLeft);
  View = new TView(chart, *this);
  View->setObjectName("chvTroops");
  Overlay = new TOverlay(*this);
  // The chart belongs to a scene only once the view has been built around it, so the overlay is
  // added after that. The scene then owns the overlay.
  chart->scene()->addItem(Overlay);
  // A resize or wider axis labels move the plot area without a Replot, and the overlay has to
  // follow.
  connect(chart, &QChart::plotAreaChanged, this, [this] { Overlay->Changed(); });

  cbValue->setObjectName("cbChartValue");
  // Replot uses the overlay, so this is connected only after the overlay exists.
  connect(cbValue, &QComboBox::currentIndexChanged, this, [this] { Replot(); });
  auto* choice = new QHBoxLayout;
  choice->addWidget(new QLabel(QStringLiteral("По вертикали:")));
  choice->addWidget(cbValue, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(choice);
  layout->addWidget(View, 1);
  AddSaveActions();
}

QWidget& TTroopChart::ViewWidget() const {
  return *View;
}

QChart& TTroopChart::Chart() const {
  return *View->chart();
}

void TTroopChart::SetCaptions(const QString& cost, const QStringList& values,
                              const QStringList& classes) {
  AxisX->setTitleText(cost);
  {
    // Clearing and refilling the box changes its index, and each change would otherwise run Replot
    // on a half-filled list.
    const QSignalBlocker quiet(cbValue);
    // Read before the box is cleared, which loses the index. The first fill starts on the rating;
    // later fills keep the user's choice, limited to the new list.
    const int shown = cbValue->count() == 0 ? RatingValue : cbValue->currentIndex();
    cbValue->clear();
    cbValue->addItems(values);
    cbValue->setCurrentIndex(std::clamp(shown, 0, static_cast<int>(values.size()) - 1));
  }
  // Only classes without a series get one, so a repeated call just renames the others. No points
  // go into a series: it stands for its class in the legend.
  for (size_t c = ClassSeries.size(); c < static_cast<size_t>(classes.size()); ++c) {
    const QColor colour = ClassColour(static_cast<int>(c));
    auto* series = new QScatterSeries;
    series->setColor(colour);
    series->setBorderColor(colour.darker(140));
    Chart().addSeries(series);
    series->attachAxis(AxisX);
    series->attachAxis(AxisY);
    ClassSeries.push_back(series);
    ClassMarkers.push_back(MarkerImage(colour, QPen(colour.darker(140), 1), MarkerSize));
  }
  // Each existing series takes its name from the list, so the list must be no shorter than in
  // earlier calls.
  for (size_t c = 0; c < ClassSeries.size(); ++c) ClassSeries[c]->setName(classes[c]);
}

void TTroopChart::ShowTroops(std::vector<TTroopPoint> troops) {
  Troops = std::move(troops);
  Replot();
}

void TTroopChart::SetSelected(std::optional<int> position) {
  Selected = position;
  // Selecting moves no point, so a repaint is enough; the ring's place is looked up while
  // painting.
  Overlay->update();
}

void TTroopChart::ShowValue(int value) {
  cbValue->setCurrentIndex(value);
}

int TTroopChart::ShownValue() const {
  return cbValue->currentIndex();
}

QPointF TTroopChart::PlaceOf(const TTroopPlace& place) const {
  const int value = ShownValue();
  // The box index doubles as the index into Statistics, except for the rating entry. An empty box,
  // with index -1, also falls back to the rating.
  return {place.Cost, value == RatingValue || value < 0
                          ? place.Values.Rating
                          : place.Values.Statistics[static_cast<size_t>(value)]};
}

QPointF TTroopChart::ScenePosition(const QPointF& value) const {
  const QRectF plot = Chart().plotArea();
  // Scene y grows downward, so the vertical value is measured up from the bottom edge. With an
  // axis of 0 to 1000 and a plot 400 wide starting at 50, a cost of 250 lands at x = 150. Both
  // axis ranges must be non-zero, which FitAxes ensures.
  return {plot.left() + (value.x() - AxisX->min()) / (AxisX->max() - AxisX->min()) * plot.width(),
          plot.bottom() -
              (value.y() - AxisY->min()) / (AxisY->max() - AxisY->min()) * plot.height()};
}

std::optional<QPointF> TTroopChart::PointOf(int position) const {
  for (size_t t = 0; t < Troops.size(); ++t)
    if (Troops[t].Position == position) return TroopPoints[t];
  return std::nullopt;
}

void TTroopChart::Replot() {
  AxisY->setTitleText(cbValue->currentText());
  TroopPoints.clear();
  ArrowLines.clear();
  NewTroops.clear();
  std::vector<bool> listed(ClassSeries.size());
  for (const TTroopPoint& troop : Troops) {
    const QPointF now = PlaceOf(troop.Now);
    TroopPoints.push_back(now);
    // The checked access raises std::out_of_range for a class that has no series.
    listed.at(static_cast<size_t>(troop.Class)) = true;
    if (troop.New) NewTroops.push_back(now);
    // Only cost and the shown value count here: a troop that differs from its base in another
    // statistic gets no arrow until that one is chosen.
    if (troop.Base && PlaceOf(*troop.Base) != now)
      ArrowLines.push_back({PlaceOf(*troop.Base), now});
  }
  // A class without a troop listed has no entry in the legend.
  for (size_t c = 0; c < ClassSeries.size(); ++c)
    for (QLegendMarker* marker : Chart().legend()->markers(ClassSeries[c]))
      marker->setVisible(listed[c]);
  // The fit reads the points and arrows collected above, and the overlay needs the new ranges, so
  // the order matters.
  FitAxes();
  Overlay->Changed();
}

void TTroopChart::FitAxes() {
  if (Troops.empty()) {
    // Any non-zero range would do with nothing to show; it keeps ScenePosition from dividing by
    // zero.
    AxisX->setRange(0, 1);
    AxisY->setRange(0, 1);
    return;
  }
  // Starts at a real point, since an empty rectangle at the origin would always pull zero into the
  // range. The rectangle holds values, not scene positions, so its top is the lowest value and its
  // bottom the highest.
  QRectF bounds(TroopPoints.front(), QSizeF());
  auto extend = [&](const QPointF& p) {
    bounds.setLeft(std::min(bounds.left(), p.x()));
    bounds.setRight(std::max(bounds.right(), p.x()));
    bounds.setTop(std::min(bounds.top(), p.y()));
    bounds.setBottom(std::max(bounds.bottom(), p.y()));
  };
  for (const QPointF& point : TroopPoints) extend(point);
  // Only the starts are added, because each arrow ends at a point already counted.
  for (const TChartArrow& arrow : ArrowLines) extend(arrow.From);
  // Room around the outermost points, so that none sits on an axis; none below zero when no
  // value is negative.
  const auto range = [](qreal low, qreal high, qreal least) {
    // The minimum room keeps low below high when all values are equal. A single troop of cost 500
    // gives 499 to 501, which SetNiceRange divides into steps of 0.5.
    const qreal room = std::max((high - low) * 0.05, least);
    return std::pair(low >= 0 ? std::max<qreal>(low - room, 0) : low - room, high + room);
  };
  const auto [left, right] = range(bounds.left(), bounds.right(), 1);
  const auto [bottom, top] = range(bounds.top(), bounds.bottom(), 0.01);
  SetNiceRange(*AxisX, left, right);
  SetNiceRange(*AxisY, bottom, top);
}

std::vector<const TTroopPoint*> TTroopChart::TroopsAt(QPoint viewPosition) const {
  const QPointF at = View->mapToScene(viewPosition);
  std::vector<std::pair<qreal, const TTroopPoint*>> near;
  for (size_t t = 0; t < Troops.size(); ++t) {
    const qreal distance = QLineF(ScenePosition(TroopPoints[t]), at).length();
    // The pointers refer into Troops, so they hold only until the next ShowTroops.
    if (distance <= PointReach) near.emplace_back(distance, &Troops[t]);
  }
  // A stable sort keeps troops at the same distance in listed order, so a click on coinciding
  // points picks the first one listed.
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const TTroopPoint*> troops;
  for (const auto& [distance, troop] : near) troops.push_back(troop);
  return troops;
}

QPoint TTroopChart::ViewPositionOf(int position) const {
  const std::optional<QPointF> point = PointOf(position);
  // (-1, -1) stands for a troop that is not listed.
  return point ? View->mapFromScene(ScenePosition(*point)) : QPoint(-1, -1);
}

QString TTroopChart::TextAt(QPoint viewPosition) const {
  QStringList texts;
  for (const TTroopPoint* troop : TroopsAt(viewPosition)) texts << TroopText(*troop);
  // With no troop in reach the result is empty, which the view takes as the sign to hide its hint.
  return texts.join(QStringLiteral("\n\n"));
}

QString TTroopChart::TroopText(const TTroopPoint& troop) const {
  QStringList lines{ToQt(troop.Name), AxisX->titleText() + ": " + NumberText(troop.Now.Cost)};
  // Going through the box's entries pairs each caption with the value of the same index, as
  // PlaceOf does.
  for (int v = 0; v < cbValue->count(); ++v) {
    const double value =
        v == RatingValue ? troop.Now.Values.Rating : troop.Now.Values.Statistics[v];
    lines << cbValue->itemText(v) + ": " + NumberText(value);
  }
  if (troop.New) lines << QStringLiteral("Нет в базовых данных");
  if (troop.Base)
    lines << QStringLiteral("В базовых данных: %1 %2, рейтинг %3")
                 .arg(AxisX->titleText(), NumberText(troop.Base->Cost),
                      NumberText(troop.Base->Values.Rating));
  return lines.join('\n');
}

// The chart's context menu.
void TTroopChart::AddSaveActions() {
  struct TSave {
    const char* Name;
    QString Caption;
    TImage Kind;
  };
  for (const TSave& save :
       {TSave{"actSaveChartPng", QStringLiteral("Сохранить как PNG..."), TImage::Png},
        TSave{"actSaveChartSvg", QStringLiteral("Сохранить как SVG..."), TImage::Svg}}) {
    auto* action = new QAction(save.Caption, View);
    action->setObjectName(save.Name);
    // The lambda runs long after the loop's temporary list is gone, so it captures a copy of the
    // kind.
    const TImage kind = save.Kind;
    connect(action, &QAction::triggered, this,
            [this, kind] { RunGuarded([&] { SaveImage(kind); }); });
    View->addAction(action);
  }
  View->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TTroopChart::SaveImage(TImage kind) {
  const bool svg = kind == TImage::Svg;
  const std::optional<QString> file =
      Dialogs().SaveFile(QStringLiteral("Сохранить график"),
                         svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)"),
                         svg ? QStringLiteral("svg") : QStringLiteral("png"));
  if (!file) return;
  // PNG takes the view's pixels at their present size, while SVG is drawn anew through a painter.
  if (!(svg ? WriteSvg(*file) : View->grab().save(*file, "PNG")))
    Dialogs().ShowMessage(QStringLiteral("Не удалось сохранить график в файл %1").arg(*file));
}

bool TTroopChart::WriteSvg(const QString& file) const {
  QSvgGenerator generator;
  // The file, size and view box must be set before the painter begins on the generator.
  generator.setFileName(file);
  generator.setSize(View->size());
  generator.setViewBox(View->rect());
  generator.setTitle(AxisY->titleText());
  QPainter painter;
  // Fails when the file cannot be opened for writing; SaveImage then tells the user.
  if (!painter.begin(&generator)) return false;
  View->render(&painter);
  return painter.end();
}

} // namespace vorkant
