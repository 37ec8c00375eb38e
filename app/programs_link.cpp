#include "app/programs_link.h"

#include "app/main_window.h"
#include "app/modem_link.h"
#include "app/program_runner.h"
#include "callerid/call_record.h"
#include "network/number_fields.h"
#include "numbers/line_country.h"
#include "numbers/phone_number.h"
#include "programs/module_input.h"
#include "programs/ring_choice.h"
#include "programs/split_arguments.h"
#include "resources/resource_ids.h"
#include "serial/modem_control.h"
#include "settings/paths.h"
#include "settings/settings.h"

#include <QObject>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace app;

namespace {

constexpr const char* kProgramsFile = "programs.txt";
constexpr int kDefaultTimeLimitSeconds = 30;

std::unique_ptr<ProgramRunner> Runner;
std::optional<programs::RingPlan> Plan;
std::string PlanChoice;  // the OnRing text Plan was made from

// Ends the deferred showing of troubles with the link.
std::unique_ptr<QObject> TroubleContext;

// A trouble stays on the status line until the next call. It is shown once
// the call being handled has said what it has to (a page dropped, say),
// which would otherwise hide it.
void ShowTrouble(const std::string& text) {
  serial::SetIdleStatusNote(text);
  if (!TroubleContext) TroubleContext = std::make_unique<QObject>();
  QTimer::singleShot(0, TroubleContext.get(), [] {
    if (IsWindow(hMainWindow)) SetDlgItemText(hMainWindow, IDC_STATUS, serial::IdleStatusText());
  });
}

ProgramRunner& TheRunner() {
  if (!Runner) Runner = std::make_unique<ProgramRunner>(settings::DataFilePath(kProgramsFile), ShowTrouble);
  ProgramLimits limits;
  const int seconds = Settings.ProgramTimeLimit > 0 ? Settings.ProgramTimeLimit : kDefaultTimeLimitSeconds;
  limits.timeLimitMs = seconds * 1000;
  Runner->setLimits(limits);
  return *Runner;
}

std::string PlanError;  // why PlanChoice is no choice, told at each call

programs::RingPlan& ThePlan() {
  if (!Plan || PlanChoice != Settings.OnRing) {
    PlanChoice = Settings.OnRing;
    programs::RingChoice choice = programs::ParseRingChoice(PlanChoice);
    PlanError = choice.error.empty() ? "" : choice.error + ": the program runs at the caller ID";
    Plan.emplace(std::move(choice));
  }
  if (!PlanError.empty()) ShowTrouble(PlanError);
  return *Plan;
}

programs::ModuleEntry EntryOf(const network::NcidCall& call, bool blocked) {
  programs::ModuleEntry entry;
  entry.type = blocked ? "HUP" : "CID";
  entry.date = call.date;
  entry.time = call.time;
  entry.number = call.number;
  entry.name = call.name;
  entry.line = call.line;
  // What Vantu knows of the number it shows.
  const std::string shown = CallRecord.number;
  const std::string country = numbers::LineCountry();
  const numbers::NumberDetails details = numbers::DescribeNumber(shown, country);
  const bool known = !details.kind.empty() || !details.place.empty();
  entry.fnmbr = shown;
  entry.ntype = network::NumberTypeWord(details.kind, details.fixed_or_mobile);
  entry.loca = details.place;
  // Numbers of another country are shown in their international form.
  if (known && !shown.starts_with('+')) entry.ctry = country;
  return entry;
}

// "the call of 14:05 from 407-555-1212"
std::string About(const programs::ModuleEntry& entry) {
  const std::string time =
      entry.time.size() == 4 ? entry.time.substr(0, 2) + ":" + entry.time.substr(2) : entry.time;
  return "the call of " + time + " from " + (entry.fnmbr.empty() ? entry.number : entry.fnmbr);
}

void Run(const programs::ModuleEntry& entry) {
  const programs::SplitCommand command = programs::SplitArguments(Settings.OnCall);
  if (!command.error.empty()) {
    ShowTrouble("OnCall cannot run: " + command.error);
    return;
  }
  if (command.words.empty()) return;
  ProgramJob job;
  job.setting = "OnCall";
  job.words = command.words;
  const char* home = std::getenv("HOME");
  job.words.front() = programs::ExpandHome(job.words.front(), home ? home : "");
  job.input = programs::ModuleInput(entry, numbers::LineIsNorthAmerican());
  job.about = About(entry);
  TheRunner().run(std::move(job));
}

}  // namespace

void app::RunProgramForCall(const network::NcidCall& call, bool blocked) {
  if (Settings.OnCall[0] == '\0') return;
  const programs::ModuleEntry entry = EntryOf(call, blocked);
  if (ThePlan().OnCall(entry, RingsThisCall())) Run(entry);
}

void app::ProgramsHearRing(int ring) {
  if (!Plan) return;  // no call was held
  if (const auto due = Plan->OnRing(ring)) Run(*due);
}

void app::ResetProgramsLink() {
  Runner.reset();
  TroubleContext.reset();
  Plan.reset();
  PlanChoice.clear();
  PlanError.clear();
}
