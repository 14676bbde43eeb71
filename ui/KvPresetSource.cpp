/*
 * Forwards the manager's change reports to this source's onChange while the source exists; the
 * destructor detaches them.
 */
#include "ui/KvPresetSource.h"

namespace kv
{
KvPresetSource::KvPresetSource (KvPresetManager& presetManager) : manager (presetManager)
{
    manager.onChange = [this]
    {
        if (onChange != nullptr)
            onChange();
    };
}

KvPresetSource::~KvPresetSource()
{
    manager.onChange = nullptr;
}
} // namespace kv
