/*
 * Turns two lists of rows into the tables that describe each configuration key, and offers them as
 * named groups. Each list is split by column into defaults, sources and use-remote flags, built
 * once on first request and then shared. BuiltInGroups() copies those tables into a map, which a
 * registry service holds for the current locator. Groups() hands out that map for reading and
 * editing, so edits touch the copies and leave the shared tables as they were.
 */
#include "RemoteConfig/RemoteConfigSettings.h"

#include "RemoteConfig/RemoteType.h"

#include "Base/ServiceLocator.h"

namespace hv {

namespace {

// One key with its settings. The default is text whatever type the key is read as: "30" serves an
// integer read, "true" a boolean one. With useRemote false the key keeps its default even when its
// source holds a value.
struct Row {
  const char* key;
  const char* defaultValue;
  RemoteType source;
  bool useRemote;
};

// One row per key keeps the three tables of a group in step.
const Row kCoreRows[] = {
    {RemoteConfigSettings::HVCore::Keys::MinVersionIOS, "0", RemoteType::Primary, true},
    {RemoteConfigSettings::HVCore::Keys::MinVersionAnd, "0", RemoteType::Primary, true},
    {RemoteConfigSettings::HVCore::Keys::FBAbTestId, "0", RemoteType::Primary, true},
    {RemoteConfigSettings::HVCore::Keys::GARemoteFlag, "false", RemoteType::Analytics, true},
    {RemoteConfigSettings::HVCore::Keys::AdInterval, "30", RemoteType::Analytics, true},
    {RemoteConfigSettings::HVCore::Keys::AdIntervalRV, "30", RemoteType::Analytics, false},
    {RemoteConfigSettings::HVCore::Keys::BlockOffline, "true", RemoteType::Analytics, false},
    {RemoteConfigSettings::HVCore::Keys::TutorialNum, "3", RemoteType::Analytics, true},
    {RemoteConfigSettings::HVCore::Keys::ReviewNum, "10", RemoteType::Analytics, true},
};

// Row order is the order in which the keys are listed, after the framework keys. A key must not
// also appear in kCoreRows, or initialisation fails with an ArgumentException. Every flag here is
// false, so naming a source has no effect on reads until the flag of that row is turned on too.
const Row kAppRows[] = {
    {RemoteConfigSettings::App::Keys::TestBool, "false", RemoteType::Local, false},
    {RemoteConfigSettings::App::Keys::TestInt, "0", RemoteType::Local, false},
    {RemoteConfigSettings::App::Keys::TestString, "Local Value", RemoteType::Local, false},
    {RemoteConfigSettings::App::Keys::StageOrderId, "0", RemoteType::Analytics, false},
    {RemoteConfigSettings::App::Keys::StageOrder0, "[1,2,3,4,5,6,7,8,9,10]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::StageOrder1, "[3,2,1,4,5,6,7,8,9,10]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::StageOrder2, "[1,2,3]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::StageOrder3, "[1,2,3]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::StageOrder4, "[1,2,3]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::SStageOrderId, "0", RemoteType::Analytics, false},
    {RemoteConfigSettings::App::Keys::SStageOrder0, "[101,102]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::SStageOrder1, "[101,102]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::SStageOrder2, "[101,102]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::SStageOrder3, "[101,102]", RemoteType::Primary, false},
    {RemoteConfigSettings::App::Keys::SStageOrder4, "[101,102]", RemoteType::Primary, false},
};

// Taking the array by reference lets N be deduced, so a new row reaches all three tables without a
// count to update.
template <size_t N>
OrderedTable<ConfigValue> Defaults(const Row (&rows)[N]) {
  OrderedTable<ConfigValue> table;
  for (const auto& r : rows) table.Add(r.key, ConfigValue(r.defaultValue));
  return table;
}
// The enum is stored as its int32_t value because the group tables hold plain integers; the reader
// of the table has to convert it back.
template <size_t N>
OrderedTable<int32_t> Sources(const Row (&rows)[N]) {
  OrderedTable<int32_t> table;
  for (const auto& r : rows) table.Add(r.key, static_cast<int32_t>(r.source));
  return table;
}
template <size_t N>
OrderedTable<bool> Flags(const Row (&rows)[N]) {
  OrderedTable<bool> table;
  for (const auto& r : rows) table.Add(r.key, r.useRemote);
  return table;
}

std::map<std::string, RemoteConfigGroup> BuiltInGroups() {
  std::map<std::string, RemoteConfigGroup> groups;
  // Common carries only the switch and leaves its three tables empty, while the two key groups
  // below do the reverse. The optional fields let one struct serve both shapes.
  groups["Common"].UseRemoteData = ConfigValue(RemoteConfigSettings::Common::UseRemoteData);
  // The accessors return const references, so filling the group copies the tables.
  groups["HVCore"] = RemoteConfigGroup{std::nullopt, RemoteConfigSettings::HVCore::DefaultParameters(),
                                       RemoteConfigSettings::HVCore::RemoteTypes(),
                                       RemoteConfigSettings::HVCore::UseRemoteFlags()};
  groups["App"] = RemoteConfigGroup{std::nullopt, RemoteConfigSettings::App::DefaultParameters(),
                                    RemoteConfigSettings::App::RemoteTypes(),
                                    RemoteConfigSettings::App::UseRemoteFlags()};
  return groups;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. The five accessors below work the same way.
const OrderedTable<ConfigValue>& RemoteConfigSettings::HVCore::DefaultParameters() {
  static const auto table = Defaults(kCoreRows);
  return table;
}
const OrderedTable<int32_t>& RemoteConfigSettings::HVCore::RemoteTypes() {
  static const auto table = Sources(kCoreRows);
  return table;
}
const OrderedTable<bool>& RemoteConfigSettings::HVCore::UseRemoteFlags() {
  static const auto table = Flags(kCoreRows);
  return table;
}

const OrderedTable<ConfigValue>& RemoteConfigSettings::App::DefaultParameters() {
  static const auto table = Defaults(kAppRows);
  return table;
}
const OrderedTable<int32_t>& RemoteConfigSettings::App::RemoteTypes() {
  static const auto table = Sources(kAppRows);
  return table;
}
const OrderedTable<bool>& RemoteConfigSettings::App::UseRemoteFlags() {
  static const auto table = Flags(kAppRows);
  return table;
}

namespace {
// The groups Groups() hands out, one registry per locator.
class GroupRegistry : public Service<GroupRegistry> {
 public:
  // Filled when the registry is created, so a new locator begins with fresh copies and edits made
  // under an earlier one are gone.
  std::map<std::string, RemoteConfigGroup> groups = BuiltInGroups();
};
}  // namespace

// The reference is valid only as long as the registry of the current locator, so fetch it again
// after a locator change. An edit reaches a ConfigRepository when that repository next
// initialises; tables it has already loaded do not follow.
std::map<std::string, RemoteConfigGroup>& RemoteConfigSettings::Groups() {
  return ServiceLocator::Get<GroupRegistry>()->groups;
}

}  // namespace hv
