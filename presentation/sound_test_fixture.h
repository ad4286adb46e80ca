/*
 * Each test gets its own temporary content folder and mixer: the constructor resets the static
 * sound switches, writes the catalog and clip files, and links groups and snapshots into the
 * mixer. A test then calls MakeAll, or MakeMixerController followed by MakeManager when it needs
 * to set something in between. The fixture's smart pointers own the mixer objects, while the
 * components and the mixer are handed plain pointers to them. The destructor restarts the engine
 * and restores the folder and the switches, which would otherwise carry over into the next test.
 */
#pragma once

// Test support for the sound components: a content folder of sound clips by label, a mixer
// like the game's (the three kind groups under "Master" and the six snapshots), and the mixer
// controller and sound manager woken in the scene's order.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/core/scene.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"
#include "presentation/mixer_controller.h"
#include "presentation/sound_manager.h"

namespace sound_testing {

// A clip file of the test content: one clip, or several in one location.
inline std::string ClipFile(const std::vector<std::pair<std::string, float>>& clips) {
  // Names are pasted in unescaped, so they must hold no quotes or backslashes. An empty list gives
  // {"assets": []}, and a length of 0.25 is written as 0.250000.
  std::string assets;
  for (const auto& [name, length] : clips)
    assets += std::string(assets.empty() ? "" : ",") + R"({"type": "AudioClip", "name": ")" + name +
              R"(", "fields": {"length": )" + std::to_string(length) + "}}";
  return R"({"assets": [)" + assets + "]}";
}

class SoundFixture : public engine::testing::EngineFixture {
 protected:
  SoundFixture() {
    // These are static members, so their values outlive a single test and are set on the way in as
    // well as on the way out.
    SoundManager::soundOn = SoundManager::musicOn = true;
    SoundManager::radioOn = false;
    // The folder member is built before this body runs, so its path is ready here.
    engine::Paths::SetContentFolder(folder.path());
    WriteContent();
    BuildMixer();
  }
  ~SoundFixture() override {
    // This runs in the destructor body, before the members are destroyed, so the mixer objects and
    // the temporary folder still exist during the restart.
    RestartEngine();
    engine::Paths::SetContentFolder("content");
    SoundManager::soundOn = SoundManager::musicOn = true;
    SoundManager::radioOn = false;
  }

  // Interface sounds, two levels' effects and music, and a level whose content breaks the
  // naming rules.
  void WriteContent() {
    // Every file named here is written below; a new location needs both its row and its file.
    folder.Write("catalog.json", R"({"locations": [
      {"address": "ui/ButtonRegular", "labels": ["UISounds"], "file": "ui/button.json"},
      {"address": "ui/DialogOpen", "labels": ["UISounds"], "file": "ui/dialog.json"},
      {"address": "Office_01/door_open", "labels": ["Office_01", "FXSounds"], "file": "o1/door.json"},
      {"address": "Office_01/lamp_switch", "labels": ["Office_01", "FXSounds"], "file": "o1/lamp.json"},
      {"address": "Office_01/ambience", "labels": ["Office_01", "FXSounds"], "file": "o1/ambience.json"},
      {"address": "Office_01/song", "labels": ["Office_01", "Music"], "file": "o1/song.json"},
      {"address": "Office_02/door_open", "labels": ["Office_02", "FXSounds"], "file": "o2/door.json"},
      {"address": "Office_02/drawer", "labels": ["Office_02", "FXSounds"], "file": "o2/drawer.json"},
      {"address": "Office_02/song", "labels": ["Office_02", "Music"], "file": "o2/song.json"},
      {"address": "Broken/stray", "labels": ["Broken", "FXSounds"], "file": "broken/stray.json"},
      {"address": "Broken/door_a", "labels": ["Broken", "FXSounds"], "file": "broken/door_a.json"},
      {"address": "Broken/door_b", "labels": ["Broken", "FXSounds"], "file": "broken/door_b.json"}
    ]})");
    folder.Write("ui/button.json", ClipFile({{"ButtonRegular", 0.25f}}));
    folder.Write("ui/dialog.json", ClipFile({{"DialogOpen", 0.5f}}));
    // Both levels have a clip called door_open, with length 2 here and 1.5 in Office_02, so a test
    // can tell by the length which one it got.
    folder.Write("o1/door.json", ClipFile({{"door_open", 2}}));
    folder.Write("o1/lamp.json", ClipFile({{"lamp_switch", 1}}));
    // The clip's own name differs from the last part of its address, as it does for the drawer and
    // the songs.
    folder.Write("o1/ambience.json", ClipFile({{"ambience_office_02", 30}}));
    folder.Write("o1/song.json", ClipFile({{"song_001", 60}}));
    folder.Write("o2/door.json", ClipFile({{"door_open", 1.5f}}));
    folder.Write("o2/drawer.json", ClipFile({{"drawer_open_short", 1}}));
    folder.Write("o2/song.json", ClipFile({{"song_002", 90}}));
    folder.Write("broken/stray.json", ClipFile({{"no_such_sound", 1}}));
    // This file and the next hold the same clip name under one label; the lengths 4 and 5 tell
    // them apart.
    folder.Write("broken/door_a.json", ClipFile({{"door_open", 4}}));
    folder.Write("broken/door_b.json", ClipFile({{"door_open", 5}}));
  }

  std::unique_ptr<engine::AudioMixerGroup> Group(const char* name, engine::AudioMixerGroup* parent,
                                                 const char* parameter) {
    auto g = std::make_unique<engine::AudioMixerGroup>();
    g->SetName(name);
    g->parent = parent;
    // Without a parameter name the group keeps its default, as "Master" does.
    if (parameter) g->volumeParameter = parameter;
    return g;
  }

  std::unique_ptr<engine::AudioMixerSnapshot> Snapshot(const char* name, float music, float level, float ui) {
    auto s = std::make_unique<engine::AudioMixerSnapshot>();
    s->SetName(name);
    // Each snapshot gives a value for all three parameters, in the order music, level, interface.
    s->values = {{"MusicVolume", music, false}, {"LevelVolume", level, false}, {"UIVolume", ui, false}};
    return s;
  }

  void BuildMixer() {
    // The master comes first because the other groups take its pointer as their parent.
    master = Group("Master", nullptr, nullptr);
    music = Group("Music", master.get(), "MusicVolume");
    level = Group("LevelSounds", master.get(), "LevelVolume");
    ui = Group("UISounds", master.get(), "UIVolume");
    standard = Snapshot("Standard", 0, 0, 0);
    musicOff = Snapshot("MusicOff", -80, 0, 0);
    // SoundOff lowers level and interface sounds together, while the two dialog snapshots leave
    // the interface at 0.
    soundOff = Snapshot("SoundOff", 0, -80, -80);
    allOff = Snapshot("AllOff", -80, -80, -80);
    standardDialog = Snapshot("StandardDialog", -10, -10, 0);
    musicOnDialog = Snapshot("MusicOnDialog", -10, -80, 0);
    mixer = std::make_unique<engine::AudioMixer>();
    mixer->SetName("Mixer");
    mixer->groups = {master.get(), music.get(), level.get(), ui.get()};
    mixer->snapshots = {standard.get(), musicOff.get(), soundOff.get(), allOff.get(), standardDialog.get(),
                        musicOnDialog.get()};
    mixer->parameters = {{"MusicVolume", 0, false}, {"LevelVolume", 0, false}, {"UIVolume", 0, false}};
    // Called by hand, and last, so that the groups, snapshots and parameters are in place when it
    // runs.
    mixer->OnEnable();
  }

  // The mixer controller, woken first, with every snapshot set.
  MixerController* MakeMixerController() {
    // The object is created inactive so that the fields are filled in before SetActive(true) wakes
    // the component.
    engine::SceneObject* o = scene().CreateInactiveObject("Mixer");
    auto* c = o->AddComponent<MixerController>();
    c->audioMixer = mixer.get();
    c->standardSnapshot = standard.get();
    c->musicOffSnapshot = musicOff.get();
    c->soundOffSnapshot = soundOff.get();
    c->allOffSnapshot = allOff.get();
    c->standardDialogSnapshot = standardDialog.get();
    c->musicOnDialogSnapshot = musicOnDialog.get();
    o->SetActive(true);
    return c;
  }

  // A sound manager on its own object, routed to the test mixer, woken now.
  template <class T = SoundManager>
  T* MakeManager(const std::string& name = "SoundManager") {
    engine::SceneObject* o = scene().CreateInactiveObject(name);
    auto* m = o->AddComponent<T>();
    m->defaultAudioMixer = mixer.get();
    o->SetActive(true);
    return m;
  }

  // Mixer controller and manager, with the interface sounds arrived.
  SoundManager* MakeAll() {
    // The controller is woken before the manager; the frames that follow give the interface sounds
    // time to load. Only this method fills in mixerController.
    mixerController = MakeMixerController();
    SoundManager* m = MakeManager();
    RunFrames(4);
    return m;
  }

  static bool Loaded(const SoundManager& m, SoundItem id) { return m.GetSoundFromID(id) != nullptr; }
  static bool Playing(const SoundManager& m, SoundItem id) {
    const engine::AudioSource* s = m.GetSoundFromID(id);
    // A sound with no source counts as not playing, so a false result does not show that it was
    // loaded.
    return s && s->isPlaying();
  }
  static engine::AudioSystem& audio() { return engine::AudioSystem::get(); }

  // Members are destroyed in reverse order: the mixer first, then the snapshots, the child groups,
  // the master and finally the folder.
  engine::testing::TempFolder folder;
  std::unique_ptr<engine::AudioMixerGroup> master, music, level, ui;
  std::unique_ptr<engine::AudioMixerSnapshot> standard, musicOff, soundOff, allOff, standardDialog, musicOnDialog;
  std::unique_ptr<engine::AudioMixer> mixer;
  MixerController* mixerController = nullptr;
};

}  // namespace sound_testing
