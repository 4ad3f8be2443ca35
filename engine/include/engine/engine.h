// Everything of the engine that the game uses.
#pragma once

#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/ScrollView.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/Types.h"
