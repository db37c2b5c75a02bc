#pragma once
// Everything of the forms layer in one include.
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/menu.h"
