#include "QtText.h"

#include "Codec.h"

namespace vorkant {

QString ToQt(std::string_view win1251) {
  std::u16string wide = DecodeWin1251(win1251);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQt(const QString& text) {
  return EncodeWin1251(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                           static_cast<size_t>(text.size())));
}

} // namespace vorkant
