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
      <source>Alt + right-click opens the translation menu</source>
      <translation>Alt + clic droit ouvre le menu de traduction</translation>
    </message>
    <message>
      <source>Behaviour</source>
      <translation>Comportement</translation>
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
      <source>Get Started</source>
      <translation>Commencer</translation>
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
      <source>Input access looks granted but does not work. Relaunch Velarix to pick it up.</source>
      <translation>L’accès à la saisie semble accordé mais ne fonctionne pas. Relancez Velarix pour qu’il soit pris en compte.</translation>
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
      <source>Press the hot key twice to also show the result window</source>
      <translation>Appuyer deux fois sur le raccourci affiche aussi la fenêtre de résultat</translation>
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
      <source>Replace the selection with the translation</source>
      <translation>Remplacer la sélection par la traduction</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>Demander l’autorisation…</translation>
    </message>
    <message>
      <source>Select text in any application and press a language pair's hot key: Velarix translates it and puts the translation in place of the selection.</source>
      <translation>Sélectionnez du texte dans n’importe quelle application et appuyez sur le raccourci d’une paire de langues : Velarix le traduit et met la traduction à la place de la sélection.</translation>
    </message>
    <message>
      <source>Settings…</source>
      <translation>Réglages…</translation>
    </message>
    <message>
      <source>Timing details</source>
      <translation>Détails du minutage</translation>
    </message>
    <message>
      <source>To copy the selection and paste the translation, Velarix needs permission to send and watch keyboard and mouse input.</source>
      <translation>Pour copier la sélection et coller la traduction, Velarix a besoin de l’autorisation d’envoyer et d’observer les saisies du clavier et de la souris.</translation>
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
      <source>Type or paste text to translate</source>
      <translation>Saisissez ou collez le texte à traduire</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Réglages de Velarix</translation>
    </message>
    <message>
      <source>Velarix can copy and paste in other applications.</source>
      <translation>Velarix peut copier et coller dans les autres applications.</translation>
    </message>
    <message>
      <source>Velarix cannot send keyboard input in this session.</source>
      <translation>Velarix ne peut pas envoyer de saisie clavier dans cette session.</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Bienvenue dans Velarix</translation>
    </message>
    <message>
      <source>⌥‑click → %@</source>
      <translation>⌥‑clic → %@</translation>
    </message>
    <message>
      <source>⌥‑menu: %@</source>
      <translation>⌥‑menu : %@</translation>
    </message>
    <message>
      <source>⌥‑menu: active</source>
      <translation>⌥‑menu : actif</translation>
    </message>
    <message>
      <source>⌥‑menu: waiting for Accessibility…</source>
      <translation>⌥‑menu : en attente de l’accessibilité…</translation>
    </message>
  </context>
</TS>
