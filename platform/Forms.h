// What a program of forms works with: the top-level window TForm, the application object
// (Application) and the screen object (Screen, its cursors).
#pragma once

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Screen.h"
