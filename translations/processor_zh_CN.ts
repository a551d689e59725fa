<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CWndUnderMachineSet</name>
    <message>
        <source>Processor setup</source>
        <translation>处理器设置</translation>
    </message>
    <message>
        <source>BaudRate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>IP掩码</translation>
    </message>
    <message>
        <source>GateWay</source>
        <translation>网关地址</translation>
    </message>
    <message>
        <source>NetPort</source>
        <translation>通信端口</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>ResetIP</source>
        <translation>IP复位</translation>
    </message>
    <message>
        <source>The IP reset has been sent</source>
        <translation>IP复位已发送</translation>
    </message>
</context>
<context>
    <name>CWndCardVersion</name>
    <message>
        <source>Processor board version</source>
        <translation>处理器板卡版本</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
</context>
<context>
    <name>CWndProcessorFrameEffect</name>
    <message>
        <source>Frame Effect Setting</source>
        <translation>框架效果调节</translation>
    </message>
    <message>
        <source>Horizontal [%1]</source>
        <translation>水平调节 [%1]</translation>
    </message>
    <message>
        <source>Vertical [%1]</source>
        <translation>垂直调节 [%1]</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
</context>
<context>
    <name>ProcessorSetup</name>
    <message>
        <source>The baud rate &quot;%1&quot; is not one the processor takes.</source>
        <translation>处理器不支持波特率“%1”。</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>mask</source>
        <translation>IP掩码</translation>
    </message>
    <message>
        <source>gateway</source>
        <translation>网关地址</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; is not an IPv4 address.</source>
        <translation>%1“%2”不是有效的IPv4地址。</translation>
    </message>
    <message>
        <source>The port &quot;%1&quot; is not a number from 1 to 65535.</source>
        <translation>端口“%1”不是1到65535之间的数字。</translation>
    </message>
    <message>
        <source>The frame amounts go from 0 to %1.</source>
        <translation>框架调节值范围为0到%1。</translation>
    </message>
</context>
<context>
    <name>EdidStore</name>
    <message>
        <source>The EDID folder %1 cannot be created.</source>
        <translation>无法创建EDID文件夹%1。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name of the EDID folder.</source>
        <translation>“%1”不是EDID文件夹中的文件名。</translation>
    </message>
    <message>
        <source>%1 is neither a .bin nor a .txt file.</source>
        <translation>%1不是.bin或.txt文件。</translation>
    </message>
    <message>
        <source>The EDID file %1 is empty.</source>
        <translation>EDID文件%1为空。</translation>
    </message>
    <message>
        <source>The EDID file %1 holds other text than hexadecimal digits.</source>
        <translation>EDID文件%1含有十六进制数字以外的内容。</translation>
    </message>
    <message>
        <source>The EDID file %1 holds an odd number of hexadecimal digits.</source>
        <translation>EDID文件%1的十六进制数字个数为奇数。</translation>
    </message>
    <message>
        <source>The EDID file %1 cannot be read: %2</source>
        <translation>无法读取EDID文件%1：%2</translation>
    </message>
    <message>
        <source>The EDID file %1 is larger than %2 bytes.</source>
        <translation>EDID文件%1超过%2字节。</translation>
    </message>
    <message>
        <source>%1 cannot be copied into the EDID folder: %2</source>
        <translation>无法将%1复制到EDID文件夹：%2</translation>
    </message>
    <message>
        <source>The EDID file %1 does not exist.</source>
        <translation>EDID文件%1不存在。</translation>
    </message>
    <message>
        <source>The EDID file %1 cannot be removed: %2</source>
        <translation>无法删除EDID文件%1：%2</translation>
    </message>
</context>
<context>
    <name>CEdidController</name>
    <message>
        <source>Import files (*.bin *.txt)</source>
        <translation>导入文件 (*.bin *.txt)</translation>
    </message>
    <message>
        <source>Delete the EDID</source>
        <translation>删除本地EDID</translation>
    </message>
    <message>
        <source>Delete the EDID file %1?</source>
        <translation>确定删除EDID文件%1吗？</translation>
    </message>
    <message>
        <source>%1 is already in the EDID folder; the file there was sent.</source>
        <translation>EDID文件夹中已有%1，已发送该文件。</translation>
    </message>
</context>
<context>
    <name>CUserTree</name>
    <message>
        <source>Replace the EDID</source>
        <translation>更换EDID</translation>
    </message>
    <message>
        <source>Replace all EDID</source>
        <translation>全部更换EDID</translation>
    </message>
    <message>
        <source>Delete the EDID</source>
        <translation>删除本地EDID</translation>
    </message>
    <message>
        <source>Upload the EDID</source>
        <translation>上传本地EDID</translation>
    </message>
    <message>
        <source>Restore the factory EDID</source>
        <translation>恢复出厂EDID</translation>
    </message>
    <message>
        <source>Restore all factory EDID</source>
        <translation>全部恢复出厂EDID</translation>
    </message>
</context>
<context>
    <name>TestScript</name>
    <message>
        <source>Line %1: the wait &quot;%2&quot; is not a number of milliseconds from 0 to %3.</source>
        <translation>第%1行：等待“%2”不是0到%3之间的毫秒数。</translation>
    </message>
    <message>
        <source>Line %1: &quot;%2&quot; is neither a wait nor hexadecimal bytes.</source>
        <translation>第%1行：“%2”既不是等待也不是十六进制字节。</translation>
    </message>
    <message>
        <source>The script %1 is larger than %2 bytes and was not read.</source>
        <translation>脚本%1超过%2字节，未读取。</translation>
    </message>
    <message>
        <source>The script cannot be saved to %1: %2</source>
        <translation>无法保存脚本到%1：%2</translation>
    </message>
    <message>
        <source>A script is running already.</source>
        <translation>脚本正在执行。</translation>
    </message>
    <message>
        <source>The script has no command and no wait.</source>
        <translation>脚本中没有命令也没有等待。</translation>
    </message>
    <message>
        <source>command test pass %1</source>
        <translation>自动测试第%1轮</translation>
    </message>
    <message>
        <source>%1 of %2 commands not sent: not connected.</source>
        <translation>%2条命令中有%1条未发送：未连接。</translation>
    </message>
</context>
<context>
    <name>CItemIot</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>音量减</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>音量加</translation>
    </message>
</context>
<context>
    <name>CWndIot</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CWndMain</name>
    <message>
        <source>This wall is not set up.</source>
        <translation>该屏组未启用。</translation>
    </message>
</context>
</TS>
