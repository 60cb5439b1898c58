<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>Accessibilité</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>Accessibilité requise</translation>
    </message>
    <message>
      <source>Alt + right-click is taken by another program</source>
      <translation>Alt + clic droit est déjà pris par un autre programme</translation>
    </message>
    <message>
      <source>Alt‑click → %@</source>
      <translation>Alt‑clic → %@</translation>
    </message>
    <message>
      <source>Alt‑menu: %@</source>
      <translation>Alt‑menu : %@</translation>
    </message>
    <message>
      <source>Alt‑menu: active</source>
      <translation>Alt‑menu : actif</translation>
    </message>
    <message>
      <source>Alt‑menu: waiting for Accessibility…</source>
      <translation>Alt‑menu : en attente de l’accessibilité…</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Annuler</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Fermer</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Copier</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>Terminé · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>Erreur</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>Raccourci ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>Raccourci → %@</translation>
    </message>
    <message>
      <source>Not pasted · %@</source>
      <translation>Non collé · %@</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>D’accord</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Texte original</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>Quitter</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>Prêt</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>Relancer Velarix</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>Demander l’autorisation…</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Traduire</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>Traduire %@</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>Traduire %@ (fenêtre)</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>Traduit · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>Traduction %@…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traduction</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>Fenêtre de traduction</translation>
    </message>
    <message>
      <source>Translation failed</source>
      <translation>Échec de la traduction</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Réglages de Velarix</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Bienvenue dans Velarix</translation>
    </message>
  </context>
</TS>
