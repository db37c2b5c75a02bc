# Palvera on the shared rig (tests/support/program_rig.sh).
#
# start_program <palvera> <shipped program folder> <name for the failure shot>
. "$(dirname "${BASH_SOURCE[0]}")/../../support/program_rig.sh"
main_title='CU/Tessaly Ver 10\.2\[Base Scenario\]'
main_missing="the main window did not come up on the base scenario"

start_program() {
  start_program_window "$@"
  pointer mousemove --window "$window" 800 600
}
