#include "game/defences/TemplateSystem.h"

#include <string>

#include "engine/core/Log.h"

namespace vexgame {

void TemplateSystem::SetBossParameters(int bossIndexValue, int bossLevelCountValue) {
    bossIndex = bossIndexValue;
    bossLevelCount = bossLevelCountValue;
    vex::Log::Info("first shape: TemplateSystem.SetBossParameters(" + std::to_string(bossIndex) + ", " +
                   std::to_string(bossLevelCount) + ")");
}

void TemplateSystem::SetLevelTiles() { vex::Log::Info("first shape: TemplateSystem.SetLevelTiles()"); }

void TemplateSystem::SetBarriers() { vex::Log::Info("first shape: TemplateSystem.SetBarriers()"); }

void TemplateSystem::SetLevelImages() { vex::Log::Info("first shape: TemplateSystem.SetLevelImages()"); }

}  // namespace vexgame
