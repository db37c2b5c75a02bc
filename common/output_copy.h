#pragma once
// The copy of a run's outputs from the program folder into the folder that
// keeps them (a Palvera scenario, Ostrina's keydata) as one unit.
#include <optional>
#include <string>
#include <vector>

namespace tessaly::common {

// What a failed copy left: the runtime's message for the failure, and one line
// (each after a line feed) per previous output that could not be put back;
// none when the target keeps every previous output.
struct OutputCopyFailure {
    std::string error;
    std::string not_restored;
};

// Copies every file *.ext of the program folder, for each extension of the
// list, into target_folder under the same name, as one rt::SaveUnit: the
// target ends with every new output or, when one cannot be copied (a full
// disk), with the outputs it had before, none half replaced and none new
// beside old ones. One sync phase for all of them. Never throws for a file
// failure: returns what the target was left with instead.
std::optional<OutputCopyFailure> copy_outputs_as_one_unit(const std::string& target_folder,
                                                          const std::vector<std::string>& extensions);

}  // namespace tessaly::common
