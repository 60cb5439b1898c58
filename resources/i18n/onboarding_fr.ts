<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>AI translation without limits</source>
      <translation>La traduction par IA sans limites</translation>
    </message>
    <message>
      <source>After launch, Velarix runs from the system tray on your panel. Click the icon for Settings, the Translation Window, and more. Without a tray, start Velarix again to open Settings.</source>
      <translation>Une fois lancé, Velarix fonctionne depuis la zone de notification de votre panneau. Cliquez sur l’icône pour accéder aux Réglages, à la Fenêtre de traduction et plus encore. Sans zone de notification, relancez Velarix pour ouvrir les Réglages.</translation>
    </message>
    <message>
      <source>Back</source>
      <translation>Précédent</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>Édition</translation>
    </message>
    <message>
      <source>File</source>
      <translation>Fichier</translation>
    </message>
    <message>
      <source>Got It</source>
      <translation>Compris</translation>
    </message>
    <message>
      <source>Grant Accessibility so Velarix can read selections and paste translations for you. One permission — every shortcut, every app.</source>
      <translation>Autorisez l’Accessibilité pour que Velarix puisse lire vos sélections et coller les traductions à votre place. Une seule autorisation — tous les raccourcis, toutes les apps.</translation>
    </message>
    <message>
      <source>Highlight text, hit your hotkey, and watch it swap for a polished translation — right where you were typing.</source>
      <translation>Sélectionnez du texte, appuyez sur votre raccourci et regardez-le se transformer en une traduction soignée — là où vous écriviez.</translation>
    </message>
    <message>
      <source>Install Smart, Balanced, or Fast offline engines and keep translating on planes, trains, and anywhere the signal drops.</source>
      <translation>Installez les moteurs hors ligne Smart, Balanced ou Fast et continuez à traduire en avion, en train et partout où le réseau disparaît.</translation>
    </message>
    <message>
      <source>Look for the tray icon</source>
      <translation>Repérez l’icône dans la zone de notification</translation>
    </message>
    <message>
      <source>Next</source>
      <translation>Suivant</translation>
    </message>
    <message>
      <source>Online AI that nails slang, long messages, and everyday writing — so you always sound natural, in any language.</source>
      <translation>Une IA en ligne qui maîtrise l’argot, les longs messages et l’écriture du quotidien — pour un ton toujours naturel, dans toutes les langues.</translation>
    </message>
    <message>
      <source>Paste or type into the Translation Window any time you need a classic translator — no selection required.</source>
      <translation>Collez ou tapez du texte dans la Fenêtre de traduction chaque fois qu’il vous faut un traducteur classique — sans rien sélectionner.</translation>
    </message>
    <message>
      <source>Prefer a second look? Open the floating result window to review, copy, and refine — without leaving your flow.</source>
      <translation>Envie d’un second regard ? Ouvrez la fenêtre de résultat flottante pour relire, copier et affiner — sans interrompre votre élan.</translation>
    </message>
    <message>
      <source>Replace selection in one keystroke</source>
      <translation>Remplacez la sélection d’une seule touche</translation>
    </message>
    <message>
      <source>See the translation before you commit</source>
      <translation>Voyez la traduction avant de valider</translation>
    </message>
    <message>
      <source>Slide %d of %d</source>
      <translation>Diapositive %d sur %d</translation>
    </message>
    <message>
      <source>System tray</source>
      <translation>Zone de notification</translation>
    </message>
    <message>
      <source>The quick brown fox…</source>
      <translation>Portez ce vieux whisky…</translation>
    </message>
    <message>
      <source>Translate anywhere — even offline</source>
      <translation>Traduisez partout — même hors ligne</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traduction</translation>
    </message>
    <message>
      <source>Unlock the full power</source>
      <translation>Libérez toute la puissance</translation>
    </message>
    <message>
      <source>Velarix Settings → Accessibility</source>
      <translation>Réglages de Velarix → Accessibilité</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Bienvenue dans Velarix</translation>
    </message>
    <message>
      <source>Your always-on translation desk</source>
      <translation>Votre bureau de traduction toujours prêt</translation>
    </message>
  </context>
</TS>
