# Ostrina on the shared rig (tests/support/program_rig.sh).
#
# start_ostrina <ostrina> <shipped program folder> <name for the failure shot>
. "$(dirname "${BASH_SOURCE[0]}")/../../support/program_rig.sh"
main_title='^CU/Tessaly Ver 10\.2 -- Key Ratios$'
main_missing="Ostrina's main window did not come up"

start_ostrina() { start_program_window "$@"; }
