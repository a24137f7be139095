/*
 * Converts between the model's Windows-1251 bytes and QString, and reports typed characters the
 * encoding lacks. FromQt is the one test of what can be written: the checks below try it and catch
 * its EConvertError.
 */
#include "QtText.h"

#include "Codec.h"
#include "Errors.h"

#include <QList>

namespace vorkant {

// Decoded straight into the string's own storage: every caption and cell shown passes here.
QString ToQt(std::string_view win1251) {
  QString text(static_cast<qsizetype>(win1251.size()), Qt::Uninitialized);
  DecodeWin1251(win1251, reinterpret_cast<char16_t*>(text.data()));
  return text;
}

std::string FromQt(const QString& text) {
  return EncodeWin1251(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<size_t>(text.size())));
}

namespace {

bool IsWritable(char32_t c) {
  try {
    FromQt(QString::fromUcs4(&c, 1));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// The text with every character Windows-1251 lacks written as "?".
std::string WithUnwritableAsQuestionMarks(const QString& text) {
  QString writable;
  // Goes by code points, so a character outside the basic plane becomes one "?", not two.
  for (char32_t c : text.toUcs4())
    writable += IsWritable(c) ? QString::fromUcs4(&c, 1) : QStringLiteral("?");
  return FromQt(writable);
}

} // namespace

EUnwritableCharacter::EUnwritableCharacter(const QString& message)
    : EConvertError(WithUnwritableAsQuestionMarks(message)), Text(message) {}

void CheckGameText(const QString& text, const QString& field) {
  try {
    FromQt(text);
  } catch (const EConvertError&) {
    for (char32_t c : text.toUcs4()) {
      if (IsWritable(c)) continue;
      // At least four digits: "é" is E9 and is shown as U+00E9.
      const QString code = QString::number(c, 16).toUpper().rightJustified(4, u'0');
      throw EUnwritableCharacter(
          QStringLiteral("Поле «%1»: символ «%2» (U+%3) нельзя записать в кодировке Windows-1251")
              .arg(field, QString::fromUcs4(&c, 1), code));
    }
    // Reached if no single character fails by itself; the first error is then passed on.
    throw;
  }
}

std::filesystem::path NativePath(const QString& path) {
  return std::filesystem::path(path.toStdString());
}

} // namespace vorkant
