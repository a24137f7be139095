/*
 * Reads the benchmark library's JSON output and turns each successful single run into a name and
 * two times in nanoseconds. ReadUiResults parses the whole file, skips aggregates and failed runs,
 * and has the helpers clean the name and find the factor of the time unit. A file that cannot be
 * opened or parsed, or a unit that is not known, ends the reading with an exception instead of a
 * partial list.
 */
#include "UiResults.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <stdexcept>

namespace vorkant::bench {
namespace {

double NanosecondsPer(const QString& unit) {
  static const std::map<QString, double> factors = {
      {"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
  auto found = factors.find(unit);
  if (found == factors.end()) throw std::runtime_error("unknown time unit " + unit.toStdString());
  return found->second;
}

// Every run of these benchmarks measures wall time, which the library marks in the name.
std::string NameOf(const QJsonObject& run) {
  QString name = run["name"].toString();
  name.remove(QStringLiteral("/real_time"));
  return name.toStdString();
}

} // namespace

std::vector<tUiRun> ReadUiResults(const std::filesystem::path& json) {
  QFile file(QString::fromStdString(json.string()));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + json.string());
  const QByteArray text = file.readAll();
  if (text.isEmpty()) return {}; // a filter that matched none of them
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text, &error);
  if (document.isNull())
    throw std::runtime_error(json.string() + ": " + error.errorString().toStdString());
  std::vector<tUiRun> runs;
  for (const QJsonValue value : document["benchmarks"].toArray()) {
    const QJsonObject run = value.toObject();
    // The mere presence of the error key rules a run out, whatever its value.
    if (run["run_type"].toString() != QStringLiteral("iteration") || run.contains("error_occurred"))
      continue;
    // One factor serves both times, as they share the run's unit: 2.5 with "ms" becomes 2.5 * 1e6
    // = 2,500,000 ns.
    const double unit = NanosecondsPer(run["time_unit"].toString());
    runs.push_back(
        {NameOf(run), run["real_time"].toDouble() * unit, run["cpu_time"].toDouble() * unit});
  }
  return runs;
}

} // namespace vorkant::bench
