/*
 * Plays one track at a time from a named collection and keeps the music going. A request passes
 * the volume check, the collection lookup and the random draw before it reaches the audio source.
 * A track that does not loop leaves a watch routine behind, which waits for its end and then asks
 * for the remembered collection again. The volume is kept in the preferences and reaches the
 * source only when a start or NastavHlasitost reads it. A request made during playback changes the
 * volume but not the track, so switching collections needs ZastavHudbu first.
 */
#include "settings/hudba_manager.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"

namespace pondhop {

namespace {
constexpr int kPocetPrelosovani = 10;  // redraws against repeating the previous track
}

void HudbaManager::KolekceSkladeb::Reflect(pf::Fields<KolekceSkladeb>& f) {
    f.Add("nazev", &KolekceSkladeb::nazev).Add("seznamSkladeb", &KolekceSkladeb::seznamSkladeb);
}

void HudbaManager::Reflect(pf::Fields<HudbaManager>& f) {
    f.Add("kolekceSkladeb", &HudbaManager::kolekceSkladeb)
        .Add("defaultniHlasitost", &HudbaManager::defaultniHlasitost)
        .Add("audioSource", &HudbaManager::audioSource)
        .Add("hlasitostNasobic", &HudbaManager::hlasitostNasobic);
}

void HudbaManager::OnCreate() {
    if (!GetTransform().Parent()) {
        pf::DontDestroyOnLoad(GetGameObject());
    }
    ClaimInstance(this);
    PrvniSpusteni();
}

void HudbaManager::PrvniSpusteni() {
    // A separate flag marks the first run, so a volume the player set to 0 is not taken for a
    // missing one and replaced by the default.
    if (pf::Prefs().GetInt("hudbaNastavena", 0) != 1) {
        pf::Prefs().SetFloat("hudbaHlasitost", defaultniHlasitost);
        pf::Prefs().SetInt("hudbaNastavena", 1);
    }
}

pf::AudioSource* HudbaManager::Zdroj() const {
    return audioSource ? audioSource.Get() : GetComponent<pf::AudioSource>();
}

float HudbaManager::Hlasitost() const {
    return pf::Prefs().GetFloat("hudbaHlasitost", 0.f) * hlasitostNasobic;
}

void HudbaManager::NastavHlasitost() {
    if (pf::AudioSource* zdroj = Zdroj()) {
        zdroj->SetVolume(Hlasitost());
    }
}

void HudbaManager::SpustHudbuNovou(const std::string& kolekce) {
    pf::AudioSource* zdroj = Zdroj();
    if (!zdroj) {
        pf::Log("<color=red>HM: \"" + Name() + "\" has no AudioSource for the music</color>");
        return;
    }
    const float hlasitost = Hlasitost();
    zdroj->SetVolume(hlasitost);
    // The product is tested, not the stored volume alone: 0.5 with a multiplier of 0.01 gives
    // 0.005 and starts nothing. The volume is set before this return so that a track already
    // playing still follows it.
    if (hlasitost <= 0.01f || zdroj->IsPlaying()) {
        return;
    }
    if (!kolekce.empty()) {
        posledniKolekce = kolekce;
    }
    int nalezena = -1;
    // The search runs to the end, so of two collections with the same name the later one is used.
    for (size_t i = 0; i < kolekceSkladeb.size(); ++i) {
        if (kolekceSkladeb[i].nazev == kolekce) {
            nalezena = static_cast<int>(i);
        }
    }
    if (nalezena < 0) {
        pf::Log("<color=red>HM: Kolekce " + kolekce + " nebyla nalezena !!!</color>");
        return;
    }
    const auto& skladby = kolekceSkladeb[static_cast<size_t>(nalezena)].seznamSkladeb;
    const int n = static_cast<int>(skladby.size());
    if (n == 0) {
        pf::Log("<color=red>HM: Kolekce " + kolekce + " nema zadnou skladbu</color>");
        return;
    }
    int index = pf::Random::Range(0, n);
    // An index means something only within its own collection, so a change of collection needs no
    // redraw. The redraws are bounded: with two tracks and even odds, all eleven draws hit the
    // previous one about once in 2048 starts, and it then plays again.
    if (n > 1 && nalezena == predchoziKolekce) {
        for (int i = 0; i < kPocetPrelosovani && index == predchoziIndexSkladby; ++i) {
            index = pf::Random::Range(0, n);
        }
    }
    predchoziKolekce = nalezena;
    predchoziIndexSkladby = index;
    const bool smycka = n == 1;
    zdroj->SetClip(pf::LoadClip(skladby[static_cast<size_t>(index)].path));
    zdroj->SetLoop(smycka);
    zdroj->Play();
    // A watch left from an earlier track would end on that track's count. When the watch itself
    // makes this call it has already cleared the handle, so it does not stop itself.
    if (hlidani) {
        StopRoutine(hlidani);
        hlidani = {};
    }
    if (!smycka) {
        delkaSkladby = zdroj->Clip() ? static_cast<float>(zdroj->Clip()->length) : 0.f;
        hlidani = StartRoutine(HlidaniKonceSkladby());
    }
    pf::Log("HM: Spoustim novou hudbu");
}

void HudbaManager::SpustHudbuNovou() {
    pf::Log("HM: Kolekce nebyla definovana, spoustim nahodnou");
    if (kolekceSkladeb.empty()) {
        pf::Log("<color=red>HM: Zadna kolekce neni definovana</color>");
        return;
    }
    const int i = pf::Random::Range(0, static_cast<int>(kolekceSkladeb.size()));
    SpustHudbuNovou(kolekceSkladeb[static_cast<size_t>(i)].nazev);
}

pf::Routine HudbaManager::HlidaniKonceSkladby() {
    // Real time, so the count goes on through a pause, as the track itself does.
    float uplynulo = 0.f;
    // Equality keeps the loop going, so even a length of 0 waits one frame before the next start.
    while (uplynulo <= delkaSkladby) {
        co_await pf::NextFrame{};
        uplynulo += pf::Time::UnscaledDeltaTime();
    }
    pf::AudioSource* zdroj = Zdroj();
    // A start is refused while the source plays, so the watch waits for real silence. The source
    // is fetched again after each wait because it may be gone by then.
    while (zdroj && zdroj->IsPlaying()) {
        co_await pf::EndOfFrame{};
        zdroj = Zdroj();
    }
    // This routine ends here: the next track starts its own watch.
    hlidani = {};
    const std::string kolekce = posledniKolekce;
    SpustHudbuNovou(kolekce);
}

void HudbaManager::ZastavHudbu() {
    if (pf::AudioSource* zdroj = Zdroj()) {
        zdroj->Stop();
        zdroj->SetClip(nullptr);
        zdroj->SetVolume(0.f);
    }
    // A watch left running would ask for another track after its count.
    if (hlidani) {
        StopRoutine(hlidani);
        hlidani = {};
    }
    posledniKolekce = "null";
    pf::Log("HM: Zastavuji hudbu");
}

}  // namespace pondhop
