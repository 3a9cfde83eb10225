/*
 * Carries a stored volume from the preferences to the audio listener, at start and after a slider
 * change, always by reading it back from the store.
 */
#include "settings/audio_listener_nastaveni.h"

#include "platform/prefs/prefs.h"
#include "platform/render/audio.h"
#include "settings/gui_slider_nastaveni.h"

namespace pondhop {

void AudioListenerNastaveni::Reflect(pf::Fields<AudioListenerNastaveni>& f) {
    f.Add("GUISliderNastaveni", &AudioListenerNastaveni::GUISliderNastaveni)
        .Add("klic", &AudioListenerNastaveni::klic);
}

void AudioListenerNastaveni::Bind(pf::Methods<AudioListenerNastaveni>& m) {
    m.Add("Proved", &AudioListenerNastaveni::Proved)
        .Add("NastavHlasitost", &AudioListenerNastaveni::NastavHlasitost);
}

void AudioListenerNastaveni::OnStart() {
    NastavHlasitost();
}

void AudioListenerNastaveni::Proved() {
    if (GUISliderNastaveni) {
        // The slider must write its value first, because NastavHlasitost reads the preference and
        // not the widget.
        GUISliderNastaveni->Proved();
    }
    NastavHlasitost();
}

void AudioListenerNastaveni::NastavHlasitost() {
    // Without a stored value the listener keeps its current volume.
    if (pf::Prefs().HasKey(klic)) {
        pf::AudioListener::SetVolume(pf::Prefs().GetFloat(klic, 1.f));
    }
}

}  // namespace pondhop
