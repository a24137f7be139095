#pragma once
// Game text meets the toolkit here: Windows-1251 bytes in the model, QString on screen.

#include "Errors.h"

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorkant {

QString ToQt(std::string_view win1251);
// Raises EConvertError naming the first character that Windows-1251 cannot hold.
std::string FromQt(const QString& text);
// A typed text refused because Windows-1251 cannot hold one of its characters. The message for
// the user shows that character, which the Windows-1251 text of what() gives only as "?".
class EUnwritableCharacter : public EConvertError {
public:
  explicit EUnwritableCharacter(const QString& message);
  const QString& UserText() const { return Text; }

private:
  QString Text;
};

// A path the user chose in a dialog, as the file system names it.
std::filesystem::path NativePath(const QString& path);

// Refuses a typed text the game files cannot hold: raises EUnwritableCharacter naming the field
// it was typed into and the first character to blame, with its code.
void CheckGameText(const QString& text, const QString& field);

} // namespace vorkant
