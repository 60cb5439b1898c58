<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ GB</source>
      <translation>%@ Go</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ Mo</translation>
    </message>
    <message>
      <source>Add at least Ctrl, Alt or Super plus a key</source>
      <translation>Ajoutez au moins Ctrl, Alt ou Super et une touche</translation>
    </message>
    <message>
      <source>Add or remove pairs as needed. Bind Keys → press your shortcut → Save. Hotkeys work globally (select text first). Needs Accessibility for replace.</source>
      <translation>Ajoutez ou supprimez des paires selon vos besoins. Attribuer → appuyez sur votre raccourci → Enregistrer. Les raccourcis fonctionnent partout (sélectionnez d’abord le texte). Le remplacement nécessite l’accès Accessibilité.</translation>
    </message>
    <message>
      <source>Add pair</source>
      <translation>Ajouter une paire</translation>
    </message>
    <message>
      <source>Alt + right-click translation menu</source>
      <translation>Menu de traduction par Alt + clic droit</translation>
    </message>
    <message>
      <source>Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.</source>
      <translation>Un autre programme utilise déjà ce raccourci, il ne fonctionne donc pas ici. Choisissez d’autres touches avec « Attribuer ».</translation>
    </message>
    <message>
      <source>Auto-replace translated text</source>
      <translation>Remplacer automatiquement le texte traduit</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Comportement</translation>
    </message>
    <message>
      <source>Bind Keys</source>
      <translation>Attribuer</translation>
    </message>
    <message>
      <source>Bind Keys for pair %d</source>
      <translation>Attribuer un raccourci à la paire %d</translation>
    </message>
    <message>
      <source>Bind keys</source>
      <translation>Attribuer des touches</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Annuler</translation>
    </message>
    <message>
      <source>Captured %@. Press Save to keep it.</source>
      <translation>%@ capturé. Cliquez sur Enregistrer pour le garder.</translation>
    </message>
    <message>
      <source>Classic Translation Window Size</source>
      <translation>Taille de la fenêtre de traduction classique</translation>
    </message>
    <message>
      <source>Clear</source>
      <translation>Effacer</translation>
    </message>
    <message>
      <source>Clear the hotkey of pair %d</source>
      <translation>Effacer le raccourci de la paire %d</translation>
    </message>
    <message>
      <source>Custom prompt set</source>
      <translation>Prompt personnalisé défini</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Supprimer</translation>
    </message>
    <message>
      <source>Delete %@ glossary</source>
      <translation>Supprimer le glossaire %@</translation>
    </message>
    <message>
      <source>Double-press hotkey also opens the window</source>
      <translation>Un double appui ouvre aussi la fenêtre</translation>
    </message>
    <message>
      <source>Download</source>
      <translation>Télécharger</translation>
    </message>
    <message>
      <source>Download %@ glossary</source>
      <translation>Télécharger le glossaire %@</translation>
    </message>
    <message>
      <source>Downloading</source>
      <translation>Téléchargement</translation>
    </message>
    <message>
      <source>Downloading %@ glossary</source>
      <translation>Téléchargement du glossaire %@</translation>
    </message>
    <message>
      <source>Downloading %@ glossary…</source>
      <translation>Téléchargement du glossaire %@…</translation>
    </message>
    <message>
      <source>Enable pair %d</source>
      <translation>Activer la paire %d</translation>
    </message>
    <message>
      <source>Enable this pair</source>
      <translation>Activer cette paire</translation>
    </message>
    <message>
      <source>Glossary source language: %@</source>
      <translation>Langue source du glossaire : %@</translation>
    </message>
    <message>
      <source>Glossary target language: %@</source>
      <translation>Langue cible du glossaire : %@</translation>
    </message>
    <message>
      <source>Hotkey</source>
      <translation>Raccourci</translation>
    </message>
    <message>
      <source>Hotkey always opens the translation window with a Copy button — the selected text is never replaced.</source>
      <translation>Le raccourci ouvre toujours la fenêtre de traduction avec un bouton Copier — le texte sélectionné n’est jamais remplacé.</translation>
    </message>
    <message>
      <source>Hotkey of pair %d: %@</source>
      <translation>Raccourci de la paire %d : %@</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>Information</translation>
    </message>
    <message>
      <source>Language pairs &amp; hotkeys (up to %lld)</source>
      <translation>Paires de langues et raccourcis (jusqu’à %lld)</translation>
    </message>
    <message>
      <source>Listening…</source>
      <translation>En écoute…</translation>
    </message>
    <message>
      <source>Needs Accessibility. Ordinary right-click is unchanged.</source>
      <translation>Nécessite l’accès Accessibilité. Le clic droit ordinaire reste inchangé.</translation>
    </message>
    <message>
      <source>No data</source>
      <translation>Aucune donnée</translation>
    </message>
    <message>
      <source>Not set</source>
      <translation>Non défini</translation>
    </message>
    <message>
      <source>Open Text Translation</source>
      <translation>Ouvrir la traduction de texte</translation>
    </message>
    <message>
      <source>Open Translation Window</source>
      <translation>Ouvrir la fenêtre de traduction</translation>
    </message>
    <message>
      <source>Preparing %@ glossary…</source>
      <translation>Préparation du glossaire %@…</translation>
    </message>
    <message>
      <source>Press a shortcut (include Ctrl / Alt / Super)</source>
      <translation>Appuyez sur un raccourci (avec Ctrl / Alt / Super)</translation>
    </message>
    <message>
      <source>Press once to replace the selected text; press twice within 1 second to replace it and also open the translation window. A single press waits ~1 second before acting.</source>
      <translation>Appuyez une fois pour remplacer le texte sélectionné ; deux fois en moins d’1 seconde pour le remplacer et ouvrir aussi la fenêtre de traduction. Un seul appui attend ~1 seconde avant d’agir.</translation>
    </message>
    <message>
      <source>Remove pair %d</source>
      <translation>Supprimer la paire %d</translation>
    </message>
    <message>
      <source>Remove this pair</source>
      <translation>Supprimer cette paire</translation>
    </message>
    <message>
      <source>Retry</source>
      <translation>Réessayer</translation>
    </message>
    <message>
      <source>Retry downloading %@ glossary</source>
      <translation>Réessayer le téléchargement du glossaire %@</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Enregistrer</translation>
    </message>
    <message>
      <source>Saved language pairs that Velarix could not read are left out of this list. A copy of the settings file as it was is kept at “%@”.</source>
      <translation>Les paires de langues enregistrées que Velarix n’a pas pu lire ne figurent pas dans cette liste. Une copie du fichier de réglages tel qu’il était est conservée dans « %@ ».</translation>
    </message>
    <message>
      <source>Set Prompt</source>
      <translation>Définir le prompt</translation>
    </message>
    <message>
      <source>Set Prompt for pair %d</source>
      <translation>Définir le prompt de la paire %d</translation>
    </message>
    <message>
      <source>Shortcut</source>
      <translation>Raccourci</translation>
    </message>
    <message>
      <source>Shortcut cleared — press Save, or type a new combo</source>
      <translation>Raccourci effacé — cliquez sur Enregistrer ou tapez une nouvelle combinaison</translation>
    </message>
    <message>
      <source>Source language of pair %d: %@</source>
      <translation>Langue source de la paire %d : %@</translation>
    </message>
    <message>
      <source>Target language of pair %d: %@</source>
      <translation>Langue cible de la paire %d : %@</translation>
    </message>
    <message>
      <source>The text input window translates typed or pasted text without Accessibility permission. Window sizes are stored independently.</source>
      <translation>La fenêtre de saisie traduit le texte tapé ou collé sans l’autorisation Accessibilité. Les tailles des fenêtres sont enregistrées séparément.</translation>
    </message>
    <message>
      <source>This shortcut is already used.</source>
      <translation>Ce raccourci est déjà utilisé.</translation>
    </message>
    <message>
      <source>Translation Result Popup Size</source>
      <translation>Taille de la fenêtre de résultat</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Fenêtres de traduction</translation>
    </message>
    <message>
      <source>Translation glossaries</source>
      <translation>Glossaires de traduction</translation>
    </message>
    <message>
      <source>Use Custom prompt</source>
      <translation>Prompt personnalisé</translation>
    </message>
    <message>
      <source>Use Custom prompt for pair %d</source>
      <translation>Prompt personnalisé pour la paire %d</translation>
    </message>
    <message>
      <source>Using default text until Set Prompt</source>
      <translation>Texte par défaut jusqu’à Définir le prompt</translation>
    </message>
    <message>
      <source>We also recommend downloading dictionaries for your language pairs. They help offline engines translate terms more accurately and consistently.</source>
      <translation>Nous recommandons aussi de télécharger les dictionnaires de vos paires de langues. Ils aident les moteurs hors ligne à traduire les termes avec plus de précision et de cohérence.</translation>
    </message>
  </context>
</TS>
