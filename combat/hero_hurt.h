// HurtHero: what every enemy blow or shot does to the hero: the amount off the hero's kit health
// (floored at 0), the blood panel and the hurt sound, or the death sound when that blow was the last.
#pragma once

class AudioSource;

// `source` plays the play buttons' clips (it may be null: then no sound). Nothing happens while the
// scene has no kit health.
void HurtHero(float amount, AudioSource* source);
