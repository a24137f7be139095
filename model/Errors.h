#pragma once
// The failures the model raises. Every one is a std::exception; callers at the edge
// (the editor's actions, the command line) turn them into messages for the user. Messages are
// Windows-1251 text like all game text, paths included (see PathText).

#include <exception>
#include <filesystem>
#include <string>

namespace vorkant {

// A text that does not convert: a malformed number, an unknown name, a broken file layout.
// The system's own readers raise it without a message; a message may carry detail for logs.
class EConvertError : public std::exception {
public:
  EConvertError() = default;
  explicit EConvertError(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

private:
  std::string Message;
};

// A line of a file that does not read: where (the file and the line) and why, as fields. Its
// text reads "FILE: line N: REASON".
class ELineError : public EConvertError {
public:
  ELineError(std::string file, int line, std::string reason);
  const std::string& File() const { return FileText; }
  int Line() const { return LineNumber; }
  const std::string& Reason() const { return Why; }

private:
  std::string FileText;
  int LineNumber;
  std::string Why;
};

// An index outside a list, or an operation the list refuses.
class EListError : public std::exception {
public:
  explicit EListError(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

private:
  std::string Message;
};

// A field compared with a field of another class family: a misuse, never a data error.
class EInvalidCast : public std::exception {
public:
  const char* what() const noexcept override { return "Invalid class typecast"; }
};

// An INI profile file that cannot be written.
class EIniError : public std::exception {
public:
  explicit EIniError(std::string message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }

private:
  std::string Message;
};

// A file or folder that cannot be opened, read, written or created.
class EInOutError : public std::exception {
public:
  EInOutError(std::filesystem::path path, std::string reason);
  const std::filesystem::path& Path() const { return FilePath; }
  const std::string& Reason() const { return SystemReason; }
  const char* what() const noexcept override { return Message.c_str(); }

private:
  std::filesystem::path FilePath;
  std::string SystemReason;
  std::string Message;
};

} // namespace vorkant
