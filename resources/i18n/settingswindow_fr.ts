<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>About</source>
      <translation>À propos</translation>
    </message>
    <message>
      <source>Accessibility permission required</source>
      <translation>Autorisation d’accessibilité requise</translation>
    </message>
    <message>
      <source>App Language</source>
      <translation>Langue de l’app</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Comportement</translation>
    </message>
    <message>
      <source>Choose AI engines and models.</source>
      <translation>Choisissez les moteurs et modèles d’IA.</translation>
    </message>
    <message>
      <source>Done</source>
      <translation>Terminé</translation>
    </message>
    <message>
      <source>Hotkeys and in-place translation need Accessibility before they can read selected text.</source>
      <translation>Les raccourcis et la traduction sur place ont besoin de l’accessibilité pour lire le texte sélectionné.</translation>
    </message>
    <message>
      <source>Hotkeys, windows, and how translation is applied.</source>
      <translation>Raccourcis, fenêtres et application de la traduction.</translation>
    </message>
    <message>
      <source>Install ID</source>
      <translation>ID d’installation</translation>
    </message>
    <message>
      <source>Language pairs, hotkeys, and glossary downloads.</source>
      <translation>Paires de langues, raccourcis et téléchargements de glossaires.</translation>
    </message>
    <message>
      <source>Languages</source>
      <translation>Langues</translation>
    </message>
    <message>
      <source>Permission granted</source>
      <translation>Autorisation accordée</translation>
    </message>
    <message>
      <source>Permission not granted</source>
      <translation>Autorisation non accordée</translation>
    </message>
    <message>
      <source>Permissions needed to read and replace selected text.</source>
      <translation>Autorisations nécessaires pour lire et remplacer le texte sélectionné.</translation>
    </message>
    <message>
      <source>Privacy Policy</source>
      <translation>Politique de confidentialité</translation>
    </message>
    <message>
      <source>Reset translation windows location</source>
      <translation>Réinitialiser l’emplacement des fenêtres de traduction</translation>
    </message>
    <message>
      <source>Source link</source>
      <translation>Lien vers la source</translation>
    </message>
    <message>
      <source>System</source>
      <translation>Système</translation>
    </message>
    <message>
      <source>Terms of Service</source>
      <translation>Conditions d’utilisation</translation>
    </message>
    <message>
      <source>Third-Party Licenses</source>
      <translation>Licences tierces</translation>
    </message>
    <message>
      <source>Third-Party Licenses…</source>
      <translation>Licences tierces…</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Fenêtres de traduction</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>Utilisez ce bouton si vous avez perdu la fenêtre de traduction ou la fenêtre de résultat et souhaitez la ramener au centre de l’écran.</translation>
    </message>
    <message>
      <source>Velarix copies your selection with ⌘C and pastes the translation back with ⌘V, which macOS only allows for apps trusted in Privacy &amp; Security → Accessibility. Without it, hotkeys and the ⌥ + right-click menu cannot read the selected text.</source>
      <translation>Velarix copie votre sélection avec ⌘C et colle la traduction avec ⌘V, ce que macOS n’autorise qu’aux apps approuvées dans Confidentialité et sécurité → Accessibilité. Sans cela, les raccourcis et le menu ⌥ + clic droit ne peuvent pas lire le texte sélectionné.</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Version</translation>
    </message>
    <message>
      <source>Version, legal links, and this Mac's install ID.</source>
      <translation>Version, liens juridiques et ID d’installation de ce Mac.</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Site web</translation>
    </message>
    <message>
      <source>macOS is still blocking Velarix. Relaunch the app so macOS can ask for the permission again, or switch it on in the Accessibility list yourself.</source>
      <translation>macOS bloque toujours Velarix. Relancez l’app pour que macOS redemande l’autorisation, ou activez-la vous-même dans la liste Accessibilité.</translation>
    </message>
  </context>
</TS>
