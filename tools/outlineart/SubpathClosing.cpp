/*
 * Walks SVG path data command by command, following the current point and the start of the
 * subpath, either to rewrite the path with its open subpaths closed or to list where those end.
 * Both walks take their tokens from PathReader and track the point in the same way, so a change to
 * one usually belongs in the other. At the first thing they cannot read, CloseSubpaths gives back
 * its input and OpenSubpathEnds an empty list.
 */
#include "SubpathClosing.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

namespace outlineart {

namespace {

class PathReader {
 public:
  explicit PathReader(std::string_view d) : d_(d) {}

  bool AtEnd() {
    Skip();
    return at_ >= d_.size();
  }
  bool AtCommand() {
    Skip();
    return at_ < d_.size() && std::strchr("MmLlHhVvCcSsQqTtAaZz", d_[at_]) != nullptr;
  }
  // Takes the character without a check, so AtCommand must have returned true just before.
  char Command() { return d_[at_++]; }
  // from_chars takes a minus sign but no plus, hence the skip. It stops where the number can go no
  // further, so "10-5" reads as 10 and -5, and "0.5.5" as 0.5 and .5.
  bool Number(double& value) {
    Skip();
    if (at_ < d_.size() && d_[at_] == '+') ++at_;
    auto [end, failure] = std::from_chars(d_.data() + at_, d_.data() + d_.size(), value);
    if (failure != std::errc()) return false;
    at_ = static_cast<size_t>(end - d_.data());
    return true;
  }
  // Arc flags are single digits that may run into the next number.
  bool Flag(double& value) {
    Skip();
    if (at_ >= d_.size() || (d_[at_] != '0' && d_[at_] != '1')) return false;
    value = d_[at_++] - '0';
    return true;
  }

 private:
  void Skip() {
    while (at_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[at_])) || d_[at_] == ',')) ++at_;
  }
  std::string_view d_;
  size_t at_ = 0;
};

// The count for one repetition of the command. Both walks deal with Z before they ask, so the 0
// never reaches the code that indexes the arguments.
int Arguments(char command) {
  switch (std::toupper(static_cast<unsigned char>(command))) {
    case 'M':
    case 'L':
    case 'T': return 2;
    case 'H':
    case 'V': return 1;
    case 'C': return 6;
    case 'S':
    case 'Q': return 4;
    case 'A': return 7;
    default: return 0;
  }
}

// to_chars writes the shortest text that reads back as the same double, whatever the locale. The
// space before each value keeps neighbours apart.
void Append(std::string& out, double value) {
  char text[32];
  auto [end, failure] = std::to_chars(text, text + sizeof text, value);
  out += ' ';
  out.append(text, failure == std::errc() ? end : text);
}

}  // namespace

std::string CloseSubpaths(std::string_view d) {
  PathReader reader(d);
  std::string out;
  double x = 0, y = 0, startX = 0, startY = 0;
  bool open = false, changed = false;
  char command = 0;
  while (!reader.AtEnd()) {
    // Without a new letter the last command repeats: "L 1 2 3 4" is two lines. Numbers before the
    // first command or after a Z have nothing to repeat, so the data counts as unreadable.
    if (reader.AtCommand()) {
      command = reader.Command();
    } else if (command == 0 || command == 'Z' || command == 'z') {
      return std::string(d);
    }
    bool relative = std::islower(static_cast<unsigned char>(command));
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    if (upper == 'Z') {
      out += " Z";
      // Closing moves the current point back to the subpath's start, and a relative command that
      // follows is measured from there.
      x = startX, y = startY, open = false;
      continue;
    }
    std::vector<double> args(Arguments(command));
    for (size_t i = 0; i < args.size(); ++i) {
      bool flag = upper == 'A' && (i == 3 || i == 4);
      if (!(flag ? reader.Flag(args[i]) : reader.Number(args[i]))) return std::string(d);
    }
    if (upper == 'M') {
      if (open) out += " Z", changed = true;
      // The point is taken from before the added Z: in "M0 0 l10 0 m5 5" the second move lands on
      // 15,5, while a relative move after the Z would land on 5,5.
      x = (relative ? x : 0) + args[0], y = (relative ? y : 0) + args[1];
      // A move alone draws nothing, so the subpath counts as open only once a drawing command
      // follows.
      startX = x, startY = y, open = false;
      out += " M";
      Append(out, x), Append(out, y);
      // Further pairs after a move are lines of the move's kind.
      command = relative ? 'l' : 'L';
      continue;
    }
    out += ' ';
    out += command;
    for (double a : args) Append(out, a);
    open = true;
    if (upper == 'H') {
      x = (relative ? x : 0) + args[0];
    } else if (upper == 'V') {
      y = (relative ? y : 0) + args[0];
    } else {
      // The commands left here all end with their end point, so the last two arguments are enough:
      // for C, the fifth and sixth.
      x = (relative ? x : 0) + args[args.size() - 2], y = (relative ? y : 0) + args[args.size() - 1];
    }
  }
  if (open) out += " Z", changed = true;
  // Every piece is written with a space before it, so the first character is dropped.
  return changed ? out.substr(1) : std::string(d);
}

std::vector<PathPoint> OpenSubpathEnds(std::string_view d) {
  PathReader reader(d);
  std::vector<PathPoint> ends;
  PathPoint at, start;
  bool open = false;
  char command = 0;
  // Ends come in pairs, start then finish, and a subpath that drew nothing or was closed by Z adds
  // none.
  auto end = [&] {
    if (open) ends.push_back(start), ends.push_back(at);
    open = false;
  };
  while (!reader.AtEnd()) {
    if (reader.AtCommand()) {
      command = reader.Command();
    } else if (command == 0 || command == 'Z' || command == 'z') {
      return {};
    }
    bool relative = std::islower(static_cast<unsigned char>(command));
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    if (upper == 'Z') {
      open = false, at = start;
      continue;
    }
    std::vector<double> args(Arguments(command));
    for (size_t i = 0; i < args.size(); ++i) {
      bool flag = upper == 'A' && (i == 3 || i == 4);
      if (!(flag ? reader.Flag(args[i]) : reader.Number(args[i]))) return {};
    }
    if (upper == 'M') {
      end();
      at = {(relative ? at.x : 0) + args[0], (relative ? at.y : 0) + args[1]};
      start = at;
      command = relative ? 'l' : 'L';
      continue;
    }
    open = true;
    if (upper == 'H') {
      at.x = (relative ? at.x : 0) + args[0];
    } else if (upper == 'V') {
      at.y = (relative ? at.y : 0) + args[0];
    } else {
      at = {(relative ? at.x : 0) + args[args.size() - 2], (relative ? at.y : 0) + args[args.size() - 1]};
    }
  }
  // No move follows the last subpath, so it is recorded here.
  end();
  return ends;
}

}  // namespace outlineart
