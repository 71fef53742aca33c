#pragma once
// One step of a tutorial. A group calls OnTutorialStart once, then Tick and EndCheck once per
// frame until EndCheck holds, then OnTutorialEnded. Sections are data assets: the authored ones
// are never run themselves, every run works on a copy (see TutorialSectionGroup::Clone).
#include "engine/assets/DataAsset.h"

namespace game {

class TutorialSection : public engine::DataAsset {
    SPARK_OBJECT(TutorialSection, engine::DataAsset)

    // True once the section is finished.
    virtual bool EndCheck() = 0;
    virtual void OnTutorialStart() {}
    virtual void OnTutorialEnded() {}
    // One frame's work.
    virtual void Tick() = 0;

    // A fresh copy for one run (owned by the world): the authored values, no run state. The
    // default copies the registered fields; a section holding more than data overrides it.
    virtual TutorialSection* CopyForRun() const;
};

}  // namespace game
