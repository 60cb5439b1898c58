<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ (saved)</source>
      <translation>%@ (guardado)</translation>
    </message>
    <message>
      <source>%@ GB</source>
      <translation>%@ GB</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ MB</translation>
    </message>
    <message>
      <source>%@ downloaded</source>
      <translation>%@ descargados</translation>
    </message>
    <message>
      <source>%@ of %@ downloaded</source>
      <translation>%@ de %@ descargados</translation>
    </message>
    <message>
      <source>%@ remaining</source>
      <translation>Quedan %@</translation>
    </message>
    <message>
      <source>AI Provider</source>
      <translation>Proveedor de IA</translation>
    </message>
    <message>
      <source>API Key</source>
      <translation>Clave de API</translation>
    </message>
    <message>
      <source>API Key status</source>
      <translation>Estado de la clave de API</translation>
    </message>
    <message>
      <source>API key set: %@</source>
      <translation>Clave de API configurada: %@</translation>
    </message>
    <message>
      <source>API key works, but it could not be saved to Keychain. Try saving the key again.</source>
      <translation>La clave de API funciona, pero no se pudo guardar en el llavero. Intenta guardarla de nuevo.</translation>
    </message>
    <message>
      <source>About %@ remaining</source>
      <translation>Quedan unos %@</translation>
    </message>
    <message>
      <source>Add Key…</source>
      <translation>Añadir clave…</translation>
    </message>
    <message>
      <source>An API key is stored, but no keychain service is running.</source>
      <translation>Hay una clave de API guardada, pero no hay ningún servicio de llavero en ejecución.</translation>
    </message>
    <message>
      <source>An API key is stored, but the keychain is locked.</source>
      <translation>Hay una clave de API guardada, pero el llavero está bloqueado.</translation>
    </message>
    <message>
      <source>Balanced Offline</source>
      <translation>Sin conexión equilibrado</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Cancelar</translation>
    </message>
    <message>
      <source>Current translation prompt</source>
      <translation>Prompt de traducción actual</translation>
    </message>
    <message>
      <source>Custom model ID</source>
      <translation>ID de modelo personalizado</translation>
    </message>
    <message>
      <source>Custom prompt</source>
      <translation>Prompt personalizado</translation>
    </message>
    <message>
      <source>DeepL uses its own translation engine. The custom prompt is not sent.</source>
      <translation>DeepL usa su propio motor de traducción. El prompt personalizado no se envía.</translation>
    </message>
    <message>
      <source>Delete Offline Engine</source>
      <translation>Eliminar motor sin conexión</translation>
    </message>
    <message>
      <source>Edit Key…</source>
      <translation>Editar clave…</translation>
    </message>
    <message>
      <source>Edit prompt…</source>
      <translation>Editar prompt…</translation>
    </message>
    <message>
      <source>Elapsed: %@</source>
      <translation>Transcurrido: %@</translation>
    </message>
    <message>
      <source>Fast Offline</source>
      <translation>Sin conexión rápido</translation>
    </message>
    <message>
      <source>Global translation prompt</source>
      <translation>Prompt de traducción global</translation>
    </message>
    <message>
      <source>I want to use my own AI models</source>
      <translation>Quiero usar mis propios modelos de IA</translation>
    </message>
    <message>
      <source>Install Offline Engine…</source>
      <translation>Instalar motor sin conexión…</translation>
    </message>
    <message>
      <source>Installing offline engine…</source>
      <translation>Instalando el motor sin conexión…</translation>
    </message>
    <message>
      <source>Loading models…</source>
      <translation>Cargando modelos…</translation>
    </message>
    <message>
      <source>Model</source>
      <translation>Modelo</translation>
    </message>
    <message>
      <source>No API key set</source>
      <translation>No hay clave de API</translation>
    </message>
    <message>
      <source>No keychain service is running, so the API key cannot be saved.</source>
      <translation>No hay ningún servicio de llavero en ejecución, así que no se puede guardar la clave de API.</translation>
    </message>
    <message>
      <source>No model loaded</source>
      <translation>Ningún modelo cargado</translation>
    </message>
    <message>
      <source>No models returned. You can type a model ID manually.</source>
      <translation>No se devolvió ningún modelo. Puedes escribir el ID del modelo a mano.</translation>
    </message>
    <message>
      <source>No network data for %@. Waiting to resume…</source>
      <translation>Sin datos de red desde hace %@. Esperando para reanudar…</translation>
    </message>
    <message>
      <source>Offline engine not installed</source>
      <translation>Motor sin conexión no instalado</translation>
    </message>
    <message>
      <source>Offline engine ready</source>
      <translation>Motor sin conexión listo</translation>
    </message>
    <message>
      <source>Offline engine status</source>
      <translation>Estado del motor sin conexión</translation>
    </message>
    <message>
      <source>Offline install failed</source>
      <translation>Falló la instalación sin conexión</translation>
    </message>
    <message>
      <source>Paste API key</source>
      <translation>Pega la clave de API</translation>
    </message>
    <message>
      <source>Placeholders: {{source}} {{target}}</source>
      <translation>Marcadores: {{source}} {{target}}</translation>
    </message>
    <message>
      <source>Platform</source>
      <translation>Plataforma</translation>
    </message>
    <message>
      <source>Pro Mode</source>
      <translation>Modo Pro</translation>
    </message>
    <message>
      <source>Reading the API key from the keychain…</source>
      <translation>Leyendo la clave de API del llavero…</translation>
    </message>
    <message>
      <source>Refresh models</source>
      <translation>Actualizar modelos</translation>
    </message>
    <message>
      <source>Reinstall…</source>
      <translation>Reinstalar…</translation>
    </message>
    <message>
      <source>Reset to default</source>
      <translation>Restablecer predeterminado</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Guardar</translation>
    </message>
    <message>
      <source>Smart Offline</source>
      <translation>Sin conexión inteligente</translation>
    </message>
    <message>
      <source>The API key could not be removed from Keychain.</source>
      <translation>No se pudo eliminar la clave de API del llavero.</translation>
    </message>
    <message>
      <source>The API key could not be saved to Keychain. Try saving the key again.</source>
      <translation>No se pudo guardar la clave de API en el llavero. Intenta guardarla de nuevo.</translation>
    </message>
    <message>
      <source>Translation Prompt</source>
      <translation>Prompt de traducción</translation>
    </message>
    <message>
      <source>Unlock…</source>
      <translation>Desbloquear…</translation>
    </message>
    <message>
      <source>Velarix Best&amp;Fast (Online)</source>
      <translation>Velarix Best&amp;Fast (en línea)</translation>
    </message>
    <message>
      <source>When this is on, more platforms appear in the Platform menu and you can enter your personal API key.</source>
      <translation>Con esta opción activada aparecen más plataformas en el menú Plataforma y puedes introducir tu propia clave de API.</translation>
    </message>
  </context>
</TS>
