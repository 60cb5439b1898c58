<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ bytes</source>
      <translation>%@ 字节</translation>
    </message>
    <message>
      <source>%@ engine stopped.</source>
      <translation>“%@”引擎已停止。</translation>
    </message>
    <message>
      <source>%@ engine stopped: %@</source>
      <translation>“%@”引擎已停止：%@</translation>
    </message>
    <message>
      <source>%@ engine took too long to load.</source>
      <translation>“%@”引擎加载时间过长。</translation>
    </message>
    <message>
      <source>%dh %dm</source>
      <translation>%d小时%d分</translation>
    </message>
    <message>
      <source>%dm %ds</source>
      <translation>%d分%d秒</translation>
    </message>
    <message>
      <source>%ds</source>
      <translation>%d秒</translation>
    </message>
    <message>
      <source>1h %dm</source>
      <translation>1小时%d分</translation>
    </message>
    <message>
      <source>A paragraph is too long for the offline engine. Split it into shorter paragraphs and translate again.</source>
      <translation>有一个段落过长，离线引擎无法处理。请将其拆分为较短的段落后重新翻译。</translation>
    </message>
    <message>
      <source>Bundled llama.cpp could not be unpacked.</source>
      <translation>无法解压内置的 llama.cpp。</translation>
    </message>
    <message>
      <source>Bundled llama.cpp was not found in the app.</source>
      <translation>在应用中找不到内置的 llama.cpp。</translation>
    </message>
    <message>
      <source>Downloading EuroLLM model…</source>
      <translation>正在下载 EuroLLM 模型…</translation>
    </message>
    <message>
      <source>Downloading Hy-MT2 model…</source>
      <translation>正在下载 Hy-MT2 模型…</translation>
    </message>
    <message>
      <source>Downloading LMT-60 model…</source>
      <translation>正在下载 LMT-60 模型…</translation>
    </message>
    <message>
      <source>Install failed.</source>
      <translation>安装失败。</translation>
    </message>
    <message>
      <source>No free port was found for the offline engine.</source>
      <translation>找不到可供离线引擎使用的空闲端口。</translation>
    </message>
    <message>
      <source>The %1$@ model download has the wrong size: expected %2$@, received %3$@.</source>
      <translation>“%1$@”引擎模型的下载大小不正确：应为 %2$@，实际收到 %3$@。</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file.</source>
      <translation>“%@”引擎无法打开其模型文件。</translation>
    </message>
    <message>
      <source>The %@ engine could not open its model file: %@.</source>
      <translation>“%@”引擎无法打开其模型文件：%@。</translation>
    </message>
    <message>
      <source>The folder %1$@ could not be created: %2$@</source>
      <translation>无法创建文件夹 %1$@：%2$@</translation>
    </message>
    <message>
      <source>The llama.cpp runtime could not be moved to %1$@: %2$@</source>
      <translation>无法将 llama.cpp 运行时移动到 %1$@：%2$@</translation>
    </message>
    <message>
      <source>The model could not be moved to %1$@: %2$@</source>
      <translation>无法将模型移动到 %1$@：%2$@</translation>
    </message>
    <message>
      <source>The model download failed: the server answered with HTTP status %@.</source>
      <translation>模型下载失败：服务器返回了 HTTP 状态码 %@。</translation>
    </message>
    <message>
      <source>The model download stalled: no data arrived for too long. Check your network connection and install again.</source>
      <translation>模型下载已停滞：长时间未收到数据。请检查网络连接，然后重新安装。</translation>
    </message>
    <message>
      <source>The model download was stopped: the server sent more data than the model holds. Install again to try once more.</source>
      <translation>模型下载已停止：服务器发送的数据超过了模型的大小。请重新安装以再试一次。</translation>
    </message>
    <message>
      <source>The model file of the %@ engine is damaged. Open Settings → Translation → AI Provider and click Reinstall to repair it.</source>
      <translation>“%@”引擎的模型文件已损坏。请打开“设置”→“翻译”→“AI 提供方”，然后点击“重新安装”进行修复。</translation>
    </message>
    <message>
      <source>The permissions of %1$@ could not be set: %2$@</source>
      <translation>无法设置 %1$@ 的权限：%2$@</translation>
    </message>
    <message>
      <source>The selected offline engine is not installed. Open Settings → Translation → AI Provider and click Install Offline Engine.</source>
      <translation>所选的离线引擎尚未安装。请打开“设置”→“翻译”→“AI 提供方”，然后点击“安装离线引擎”。</translation>
    </message>
    <message>
      <source>Unpacking llama.cpp…</source>
      <translation>正在解压 llama.cpp…</translation>
    </message>
    <message>
      <source>permission denied</source>
      <translation>权限被拒绝</translation>
    </message>
    <message>
      <source>the file is missing</source>
      <translation>文件不存在</translation>
    </message>
  </context>
</TS>
