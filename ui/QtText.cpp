#include "QtText.h"

#include "Codec.h"
#include "Errors.h"

#include <QList>

namespace vorkant {

QString ToQt(std::string_view win1251) {
  std::u16string wide = DecodeWin1251(win1251);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQt(const QString& text) {
  return EncodeWin1251(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<size_t>(text.size())));
}

void CheckGameText(const QString& text) {
  try {
    FromQt(text);
  } catch (const EConvertError&) {
    for (char32_t c : text.toUcs4()) {
      try {
        FromQt(QString::fromUcs4(&c, 1));
      } catch (const EConvertError&) {
        QString code = QString::number(c, 16).toUpper().rightJustified(4, u'0');
        throw EConvertError(FromQt(
            QStringLiteral("Символ U+%1 отсутствует в кодировке Windows-1251 и не может быть "
                           "сохранён")
                .arg(code)));
      }
    }
    throw;
  }
}

} // namespace vorkant
